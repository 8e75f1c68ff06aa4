/*
 * Edits a category name with a completion list, an optional menu and a hint for unknown names.
 * Text changes and keys adjust two values, showList_ (whether suggestions are wanted) and
 * highlight_ (the chosen row), and refresh() then derives the list, the accessible description and
 * the hint from them. Choices from the list, the keys and the menu all end in commit(), which
 * writes the name and emits textEdited(). Code that changes either value must call refresh()
 * afterwards.
 */
#include "editor/CategoryField.h"

#include "editor/CategoryCompletion.h"
#include "editor/CompletionList.h"
#include "editor/TransactionLookups.h"
#include "store/AppStore.h"
#include "themes/ThemedText.h"
#include "widgets/GlyphButton.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

namespace vesmor {

namespace {
// Long enough for a click on the list to land before it closes.
constexpr int closeDelayMs = 250;
} // namespace

CategoryField::CategoryField(AppStore& store, Options options, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , options_(std::move(options))
    , edit_(new QLineEdit(this))
    , list_(new CompletionList(edit_))
    , hint_(new QLabel(QStringLiteral("New category"), this))
    , closeLater_(new QTimer(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(edit_, 1);
    column->addLayout(row);
    column->addWidget(hint_);

    setPrompt(options_.prompt);
    edit_->installEventFilter(this);
    // Focus given to this widget lands in the line edit, so hosts need not know about the inner
    // one.
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);

    if (options_.showsMenu) {
        auto* button = new GlyphButton(
            QStringLiteral("chevron.up.chevron.down"), QStringLiteral("Choose a category"), this);
        button->setPopupMode(QToolButton::InstantPopup);
        menu_ = new QMenu(button);
        button->setMenu(menu_);
        connect(menu_, &QMenu::aboutToShow, this, &CategoryField::buildMenu);
        row->addWidget(button);
        menuButton_ = button;
    }

    setTextStyle(hint_, TextStyle::caption);
    setTextRole(hint_, TextRole::warning);
    hint_->hide();

    closeLater_->setSingleShot(true);
    closeLater_->setInterval(closeDelayMs);
    connect(closeLater_, &QTimer::timeout, this, [this] {
        // If the focus came back within the 250 ms, the list stays as it is.
        if (edit_->hasFocus())
            return;
        showList_ = false;
        refresh();
    });
    // textChanged also fires for text set by code and keeps the view up to date. textEdited fires
    // for the user's typing alone, so a host is not told of its own setText().
    connect(edit_, &QLineEdit::textChanged, this, &CategoryField::textDidChange);
    connect(edit_, &QLineEdit::textEdited, this, &CategoryField::textEdited);
    connect(list_, &CompletionList::chosen, this, &CategoryField::commit);
}

QString CategoryField::text() const
{
    return edit_->text();
}

void CategoryField::setText(const QString& text)
{
    if (text == edit_->text())
        return;
    edit_->setText(text);
    // A long name shows its start where it is not being typed ("Personal:Sub…", not "…nal:Sub7").
    if (!edit_->hasFocus())
        edit_->setCursorPosition(0);
}

void CategoryField::setPrompt(const QString& prompt)
{
    options_.prompt = prompt;
    edit_->setPlaceholderText(prompt);
    edit_->setAccessibleName(prompt);
}

// The host's own suggestions win over the rest; next come the store's suggestions where transfers
// are allowed, and otherwise the plain category names.
QStringList CategoryField::pool() const
{
    if (options_.suggestions)
        return options_.suggestions();
    if (options_.allowTransfers)
        return categorySuggestions(store_);
    return store_.categoryNames();
}

bool CategoryField::showsSuggestions() const
{
    return list_->isVisible();
}

QStringList CategoryField::matches() const
{
    // While the list is not wanted there are no matches, whatever the text. handleKey() relies on
    // this to tell an open list from a closed one.
    if (!showList_)
        return {};
    return CategoryCompletion::matches(pool(), edit_->text());
}

bool CategoryField::isNewCategory() const
{
    return CategoryCompletion::isNewCategory(pool(), edit_->text());
}

void CategoryField::textDidChange()
{
    // Text set while the field has no focus, as when a host loads a row, must not open the list.
    if (edit_->hasFocus()) {
        showList_ = true;
        highlight_ = 0;
    }
    refresh();
}

void CategoryField::commit(const QString& name)
{
    showList_ = false;
    highlight_ = 0;
    setText(name);
    refresh();
    // QLineEdit does not emit textEdited for setText(), so a chosen name has to be announced here.
    Q_EMIT textEdited(name);
}

void CategoryField::committedHighlight()
{
    const QStringList shown = matches();
    // The number of matches can shrink below the highlight: row 5 of a list that now has 3 names
    // becomes row 2, the last one.
    if (!shown.isEmpty())
        commit(shown.at(qMin(int(shown.size()) - 1, highlight_)));
}

void CategoryField::refresh()
{
    const QStringList shown = matches();
    list_->showNames(shown, highlight_);
    if (!shown.isEmpty())
        edit_->setAccessibleDescription(
            QStringLiteral("Suggestion: ") + shown.at(qMin(int(shown.size()) - 1, highlight_)));
    else
        edit_->setAccessibleDescription(QString());
    // The hint waits until the user has left the field, since a half-typed name nearly always
    // looks new.
    hint_->setVisible(shown.isEmpty() && options_.showsNewHint && !edit_->hasFocus() && isNewCategory());
}

// Returns true when the key is used up here; false lets it go on to the line edit and, from there,
// to the host.
bool CategoryField::handleKey(QKeyEvent* event)
{
    const int rows = int(matches().size());
    const bool open = rows > 0;
    switch (event->key()) {
    case Qt::Key_Down:
        if (open) {
            // Stops at the last row without wrapping: with 3 rows, 2 stays 2. When the list is
            // closed, the first Down just opens it at the top row.
            highlight_ = qMin(rows - 1, highlight_ + 1);
        } else if (!showList_) {
            showList_ = true;
            highlight_ = 0;
        }
        refresh();
        return true;
    case Qt::Key_Up:
        if (!open)
            return false;
        highlight_ = qMax(0, highlight_ - 1);
        refresh();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no suggestions, Return is left for the host, for example to save.
        if (!open)
            return false;
        committedHighlight();
        return true;
    case Qt::Key_Tab:
        // An emptied field stays empty: the list then proposes every name, and Tab taking the
        // first would file the row under a category the user never chose.
        if (open && !(event->modifiers() & Qt::ShiftModifier) && !edit_->text().trimmed().isEmpty())
            committedHighlight();
        // Tab is not consumed even after a name was taken, so the focus still moves on.
        return false;
    case Qt::Key_Escape:
        // Asks whether the list is really on screen, so an Escape with nothing to close reaches
        // the host.
        if (!showsSuggestions())
            return false;
        showList_ = false;
        refresh();
        return true;
    default:
        return false;
    }
}

bool CategoryField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (handleKey(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::ShortcutOverride:
            // Escape closing the suggestions is no sheet's or window's Escape.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && showsSuggestions()) {
                // Once accepted, the key comes back as an ordinary KeyPress instead of a shortcut,
                // and handleKey() then closes the list.
                event->accept();
                return true;
            }
            break;
        case QEvent::FocusOut:
            // Opening a popup such as the context menu is no departure, so the cursor keeps its
            // place.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                edit_->setCursorPosition(0);
            closeLater_->start();
            // The filter runs before the line edit has handled the event itself. Waiting for the
            // event loop lets refresh() see the settled focus, on which the hint depends.
            QTimer::singleShot(0, this, &CategoryField::refresh);
            break;
        case QEvent::FocusIn:
            QTimer::singleShot(0, this, &CategoryField::refresh);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QMenu* CategoryField::buildMenu()
{
    // Without the showsMenu option there is no menu, and callers get null.
    if (!menu_)
        return nullptr;
    menu_->clear();
    const auto addNames = [this](const QString& title, const QStringList& names) {
        menu_->addSection(title);
        for (const QString& name : names) {
            // A single "&" would mark a shortcut letter in a menu, so "Food & Drink" is written
            // "Food && Drink". The action captures the unchanged name, and that is what commit()
            // receives.
            QAction* action = menu_->addAction(QString(name).replace(u'&', QStringLiteral("&&")));
            connect(action, &QAction::triggered, this, [this, name] { commit(name); });
        }
    };
    if (!store_.recentCategories().isEmpty())
        addNames(QStringLiteral("Recently Used Categories"), store_.recentCategories());
    addNames(QStringLiteral("All Categories"), store_.categoryNames());
    menu_->addSeparator();
    QAction* manage = menu_->addAction(QStringLiteral("Manage Categories…"));
    connect(manage, &QAction::triggered, this, [this] {
        store_.setShowCategoryManager(true);
        store_.updateDialogOwner();
    });
    return menu_;
}

} // namespace vesmor
