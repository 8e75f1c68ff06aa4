#pragma once

#include "editor/TxnDraft.h"
#include "themes/Theme.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace vesmor {

class AppStore;
class CalcField;
class CategoryField;
class GlyphButton;
class TransferPicker;

// One split line's fields.
struct SplitLineFields {
    QWidget* row = nullptr;
    GlyphButton* remove = nullptr;
    GlyphButton* add = nullptr;
    CategoryField* category = nullptr;
    QLineEdit* tags = nullptr;
    TransferPicker* transfer = nullptr;
    CalcField* amount = nullptr;
    QLineEdit* notes = nullptr;
};

// The split lines of a transaction against its amount: lines are added, removed and edited,
// and half a second after the amounts stop changing (at once when an amount field is left or
// a line removed) one automatic line takes whatever the user's lines leave unallocated. The
// user's own lines are never changed. Reports nothing: whether the lines add up is checked
// when the transaction is saved.
class SplitEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int settleDelayMs = 500;

    explicit SplitEditor(AppStore& store, QWidget* parent = nullptr);

    const QList<SplitDraft>& lines() const { return lines_; }
    // The host's lines; fields are kept (and keep the focus) for lines that stay.
    void setLines(const QList<SplitDraft>& lines);
    // The transaction amount the lines must add up to; nothing while it does not read.
    void setTotal(std::optional<qint64> total);
    // The transaction's account, which no line can transfer to.
    void setOwnAccount(std::optional<qint64> accountID);
    // The width of the part of the tab in view: the help text wraps within it and the
    // Unallocated figure ends at its right, so that both read whole even while the lines are
    // wider than the view.
    void setVisibleWidth(int width);

    // Brings the automatic line up to date now.
    void settle();
    bool isSettlePending() const;

    int categoryWidth() const;
    const SplitLineFields* fieldsOf(const QUuid& line) const;
    QPushButton* startButton() const { return startButton_; }
    QLabel* unallocatedLabel() const { return unallocated_; }
    QLabel* totalChip() const { return totalChip_; }

    // The colours of the tab's figures on the editor's ground: "Unallocated" green at 0 and red
    // otherwise, the total in the secondary colour on its chip.
    static QColor unallocatedInk(const Theme& theme, const QPalette& palette, qint64 rest);
    static QColor totalInk(const Theme& theme, const QPalette& palette);

    void addLine(const QUuid& after);
    void removeLine(const QUuid& line);
    // The first line's category, or the start button while there are no lines.
    void focusFirstField();

Q_SIGNALS:
    void linesEdited(const QList<SplitDraft>& lines);
    // "Split this transaction" was pressed on a transaction without lines.
    void startRequested();
    void calculatingChanged(bool calculating);

private:
    void build();
    SplitLineFields makeRow(const SplitDraft& line);
    void placeRows();
    void fill(const SplitLineFields& fields, const SplitDraft& line);
    void edit(const QUuid& line, const std::function<void(SplitDraft&)>& change);
    void publish();
    void noticeAmounts();
    void refreshFigures();
    void refreshCategoryWidth();
    // The widths of the columns that give way on a narrow register, so that every line's amount
    // and the total stay in view.
    struct ColumnWidths {
        int category = 0;
        int tags = 0;
        int transfer = 0;
        int notes = 0;
        bool operator==(const ColumnWidths&) const = default;
    };
    ColumnWidths fittedColumns(int visibleWidth) const;
    void fitColumns();
    void applyColumns(const SplitLineFields& fields) const;

    AppStore& store_;
    QList<SplitDraft> lines_;
    std::optional<qint64> total_ = 0;
    std::optional<qint64> ownAccount_;
    QStringList amountTexts_;
    QTimer* settleTimer_;
    int categoryWidth_ = 190;
    int visibleWidth_ = 0;
    ColumnWidths columns_;

    QWidget* empty_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QWidget* table_ = nullptr;
    QWidget* header_ = nullptr;
    QLabel* categoryTitle_ = nullptr;
    QLabel* tagsTitle_ = nullptr;
    QLabel* transferTitle_ = nullptr;
    QLabel* notesTitle_ = nullptr;
    QLabel* totalChip_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QLabel* unallocated_ = nullptr;
    QLabel* help_ = nullptr;
    QWidget* footer_ = nullptr;
    QHash<QUuid, SplitLineFields> fields_;
};

} // namespace vesmor
