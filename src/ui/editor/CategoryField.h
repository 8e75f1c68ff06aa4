#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;

namespace vesmor {

class AppStore;
class CompletionList;

// A text field for a category path (or, in the payee cell, a payee) that proposes names from a
// pool while the user types: Down opens the list, Up and Down move through it, Return or Tab
// takes the highlighted name, a click takes any. It can offer a menu of the recent and all
// categories, and marks a name the pool does not hold as a new category once the field is left.
// It writes only its text; a new category is created when the transaction is saved.
class CategoryField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString prompt = QStringLiteral("Category");
        // Without a pool of its own: the categories followed by every account as "[Name]".
        bool allowTransfers = false;
        // The pool; when empty, the store's categories (with the accounts when transfers are
        // allowed). Read again whenever it is needed, so it follows the store.
        std::function<QStringList()> suggestions;
        bool showsMenu = true;
        bool showsNewHint = true;
    };

    CategoryField(AppStore& store, Options options, QWidget* parent = nullptr);

    QString text() const;
    // Sets the text as the host's value: the list stays as it is.
    void setText(const QString& text);
    void setPrompt(const QString& prompt);

    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* menuButton() const { return menuButton_; }
    CompletionList* completionList() const { return list_; }
    QLabel* newHint() const { return hint_; }

    // What the field proposes from and, while its list is open, what it shows.
    QStringList pool() const;
    QStringList matches() const;
    bool isListOpen() const { return showList_; }
    // Whether suggestions float under the field now: Escape then closes them and nothing else.
    bool showsSuggestions() const;
    bool isNewCategory() const;

    // The menu as it is built when its button is pressed.
    QMenu* buildMenu();

Q_SIGNALS:
    // The user changed the text, by typing or by taking a name.
    void textEdited(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);
    void commit(const QString& name);
    void committedHighlight();
    void textDidChange();
    void refresh();

    AppStore& store_;
    Options options_;
    QLineEdit* edit_;
    QToolButton* menuButton_ = nullptr;
    QMenu* menu_ = nullptr;
    CompletionList* list_;
    QLabel* hint_;
    QTimer* closeLater_;
    bool showList_ = false;
    int highlight_ = 0;
};

} // namespace vesmor
