#pragma once

#include <QWidget>

#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace vesmor {

class AppStore;
class SplitEditor;
struct TxnDraft;

// The panel the inline editor opens under its row: a Details tab for what has no cell in the
// row (the account of a new transaction, memo, tags, status) and a Splits tab with the split
// editor, which scrolls inside a height that leaves part of the hosting list in view.
class DetailsPanel : public QWidget {
    Q_OBJECT
public:
    enum Tab { details = 0, splits = 1 };

    explicit DetailsPanel(AppStore& store, QWidget* parent = nullptr);

    int tab() const;
    void setTab(int tab);
    // Shows the draft's values; fields the user is typing in keep their text.
    void showDraft(const TxnDraft& draft);
    // The visible height of the hosting list, which bounds the Splits area.
    void setListHeight(int height);
    // Where the hosting view ends, from the panel's left edge; 0 when the panel is all in view.
    void setVisibleRight(int right);

    SplitEditor* splitEditor() const { return splits_; }
    QScrollArea* splitsArea() const { return splitsArea_; }
    QComboBox* accountPicker() const { return account_; }
    QLabel* accountName() const { return accountName_; }
    QLineEdit* memoField() const { return memo_; }
    QLineEdit* tagsField() const { return tags_; }
    QComboBox* statusPicker() const { return status_; }
    QPushButton* segment(int tab) const;

    // The accounts a new transaction may go into: every one but the investment accounts.
    static QList<qint64> accountChoices(const AppStore& store);

Q_SIGNALS:
    void tabChosen(int tab);
    void accountChosen(qint64 accountID);
    void memoEdited(const QString& memo);
    void tagsEdited(const QString& tags);
    void statusChosen(const QString& cleared);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildDetails();
    void refillAccounts();
    void sizeSplitsArea();

    AppStore& store_;
    QButtonGroup* segments_;
    QStackedWidget* pages_;
    QComboBox* account_ = nullptr;
    QLabel* accountName_ = nullptr;
    QLineEdit* memo_ = nullptr;
    QLineEdit* tags_ = nullptr;
    QComboBox* status_ = nullptr;
    QScrollArea* splitsArea_;
    SplitEditor* splits_;
    int listHeight_ = 600;
    int visibleRight_ = 0;
    std::optional<qint64> shownAccount_;
};

} // namespace vesmor
