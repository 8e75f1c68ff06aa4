#pragma once

#include "document/Attachments.h"
#include "editor/SharedFocus.h"
#include "editor/TxnDraft.h"
#include "themes/Theme.h"

#include <QFrame>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QSpacerItem;

namespace vesmor {

class AppStore;
class CalcField;
class CategoryField;
class ClearedButton;
class DateField;
class DetailsPanel;
class EditorBarModel;
class EditorButtonBar;
class GlyphButton;
class TransferPicker;

// A transaction edited in place of its row in a list: a row of cells lined up with the list's
// columns, an optional details panel (details and split lines) and a bar of commands. It edits
// a copy of the draft it is opened on; nothing reaches the file until Save (Return, the Save
// button or the host's save request) checks the typing and stores it. A save that fails keeps
// the editor open with everything typed. While the typing differs from what the editor opened
// with, the store's editorDirty is set, so switching files asks first. Escape cancels.
//
// A host shows one editor per opened transaction, and removes it on saved() or cancelled().
class InlineEditor : public QFrame {
    Q_OBJECT
public:
    // The width of a list column by its key ("date", "payee", …).
    using ColumnWidth = std::function<int(const QString& key)>;

    struct Options {
        bool startSplit = false; // open on the Splits tab
        bool showAccount = false; // keep room for the list's Account column
        bool showBalance = false; // keep room for the list's Balance column
        ColumnWidth columnWidth; // the host's widths; the register's default widths when empty
        int barHeight = 40;
        EditorBarModel* bar = nullptr; // kept in step when given
    };

    // The register's default width of a column; 80 for an unknown key.
    static int defaultColumnWidth(const QString& key);
    // What a text field of the row takes beside its text in `host`'s style: its frame and
    // margins. A host that keeps a name readable in a column gives the column this much more.
    static int fieldChrome(const QWidget& host);
    // What the editor is drawn on: a tint of the accent over the list.
    static QColor ground(const Theme& theme, const QPalette& palette);

    InlineEditor(AppStore& store, TxnDraft draft, Options options, QWidget* parent = nullptr);
    ~InlineEditor() override;

    const TxnDraft& draft() const { return draft_; }
    QString paymentText() const { return payment_; }
    QString depositText() const { return deposit_; }
    // Deposit minus payment in cents; nothing while either text does not read.
    std::optional<qint64> amountCents() const;
    bool isExpanded() const { return expanded_; }
    int tab() const { return tab_; }
    QString errorText() const { return errorText_; }
    bool isDirty() const;
    bool isCalculating() const { return calcActive_; }
    QString editSignature() const;

    // Checks the typing and stores it; on success saved() follows once the file has it, its
    // commit made beside the window so that a slow disk never holds it. The user's Save, and a
    // click elsewhere while editing.
    void save();
    // The same, stored before it returns (saved() included), for a host that goes on only once
    // the edit is out of the way (another editor, a copy of a row); a save already on its way is
    // waited for and taken in instead.
    void saveNow();
    // Whether a save is being taken in by the file.
    bool isSaving() const { return saving_; }
    void cancel();
    void clearAllSplits();
    void setExpanded(bool expanded);
    void setTab(int tab);
    // Stores the finished draft; true when it is in the file. Saves with the store's
    // saveTransaction (reloading after) unless a host sets its own, which is then used by save()
    // and saveNow() alike.
    void setSaveHandler(std::function<bool(const TxnDraft&)> handler);

    // What the host tells the editor about itself: the visible height of its list, how far it
    // is scrolled sideways (the bar stays at the visible left edge), and that column widths
    // changed.
    void setListHeight(int height);
    void setHorizontalOffset(int offset);
    // Where the host's view ends, from the editor's left edge: the split lines' help and their
    // Unallocated figure stay inside it while the editor is wider than the view.
    void setVisibleRight(int right);
    void updateColumnWidths();

    SharedFocus& focus() { return focus_; }
    DateField* dateField() const { return date_; }
    QLineEdit* checkField() const { return check_; }
    CategoryField* payeeField() const { return payee_; }
    CategoryField* categoryField() const { return category_; }
    QPushButton* splitCellButton() const { return splitCell_; }
    GlyphButton* startSplitButton() const { return startSplit_; }
    QLineEdit* tagsField() const { return tags_; }
    TransferPicker* transferPicker() const { return transfer_; }
    CalcField* paymentField() const { return paymentField_; }
    ClearedButton* clearedButton() const { return cleared_; }
    CalcField* depositField() const { return depositField_; }
    QLineEdit* memoField() const { return memo_; }
    DetailsPanel* detailsPanel() const { return details_; }
    EditorButtonBar* buttonBar() const { return bar_; }
    QWidget* editRow() const { return row_; }

Q_SIGNALS:
    // The transaction is stored; the host closes the editor.
    void saved(const vesmor::TxnDraft& draft);
    void cancelled();
    // Asks the host to scroll the editor into view.
    void keepInViewRequested();
    void dirtyChanged(bool dirty);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The finished draft, or nothing when the typing is not one yet (the editor then says why).
    std::optional<TxnDraft> finishedDraft();
    void buildRow();
    void buildCategoryCell();
    void fitCategoryButtons();
    void connectRow();
    void connectPanel();
    void connectBar();
    void appear();
    void moveFocus(int step);
    QList<EditField> tabOrder() const;
    void focusMoved(std::optional<EditField> before, std::optional<EditField> now);
    bool wantsSuggestedCategory() const;
    void takeInSuggestedCategory();
    void applySuggestedCategory(const QString& askedFor, const std::optional<QString>& category);
    void stepCheckNumber(const QString& typed);
    void changed();
    void showDraft();
    void syncBar();
    void keepInView();
    void refreshCalculating();
    bool escapeCancels(QObject* receiver) const;
    bool suggestionsShown() const;
    void cancelAsking();

    AppStore& store_;
    Options options_;
    TxnDraft draft_;
    QString payment_;
    QString deposit_;
    bool expanded_ = false;
    // A narrow category cell leaves the split button out (Alt+I and the Splits tab still split).
    bool splitButtonFits_ = true;
    int tab_ = 0;
    QString errorText_;
    bool calcActive_ = false;
    std::optional<AttachmentInfo> existingAttachment_;
    QString initialSig_;
    bool shown_ = false;
    bool dirty_ = false;
    bool saving_ = false;
    qsizetype lastSplitCount_ = 0;
    QString lastCleared_;
    std::function<bool(const TxnDraft&)> saveHandler_;
    SharedFocus focus_;
    struct CategoryLookup;
    std::unique_ptr<CategoryLookup> categoryLookup_;

    QWidget* row_ = nullptr;
    DateField* date_ = nullptr;
    QLineEdit* check_ = nullptr;
    CategoryField* payee_ = nullptr;
    QWidget* categoryCell_ = nullptr;
    CategoryField* category_ = nullptr;
    GlyphButton* startSplit_ = nullptr;
    QPushButton* splitCell_ = nullptr;
    QLineEdit* tags_ = nullptr;
    TransferPicker* transfer_ = nullptr;
    CalcField* paymentField_ = nullptr;
    ClearedButton* cleared_ = nullptr;
    CalcField* depositField_ = nullptr;
    QLineEdit* memo_ = nullptr;
    QSpacerItem* balanceRoom_ = nullptr;
    QSpacerItem* accountRoom_ = nullptr;
    DetailsPanel* details_ = nullptr;
    QSpacerItem* barOffset_ = nullptr;
    EditorButtonBar* bar_ = nullptr;
};

} // namespace vesmor
