/*
 * Builds a main window's toolbar and keeps its buttons in step with the store, the window's
 * selection and the open sheets. Clicks change the store, the selection, a setting or the window's
 * dialogs, and the resulting signals lead back to refresh(), which recomputes the whole state
 * instead of patching parts of it. The dialog host arrives later through watchDialogs(), since the
 * toolbar is built before the host exists. The toolbar holds references to the window and its
 * dialogs, so it must not outlive them.
 */
#include "window/MainToolbar.h"

#include "prefs/AppSettings.h"
#include "sidebar/SidebarColumn.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "widgets/BarButton.h"
#include "widgets/DialogMove.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"
#include "window/ContentView.h"
#include "window/WindowDialogs.h"

#include <QLabel>
#include <QShortcut>
#include <QToolButton>

namespace vesmor {

namespace {

// Two of these flank the title and share the spare width, so the title is centred between the
// button groups, not in the window.
QWidget* spacer(QWidget* parent)
{
    auto* space = new QWidget(parent);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return space;
}

} // namespace

MainToolbar::MainToolbar(ContentView& window, WindowDialogs& dialogs)
    : QToolBar(QStringLiteral("Toolbar"), &window)
    , window_(window)
    , store_(window.store())
    , dialogs_(dialogs)
{
    setObjectName(QStringLiteral("mainToolbar"));
    setMovable(false);
    setFloatable(false);
    // Together with the hidden toggle action this keeps the main window's own context menu from
    // offering to hide the toolbar.
    setContextMenuPolicy(Qt::PreventContextMenu);
    toggleViewAction()->setVisible(false);
    setIconSize(QSize(16, 16));

    categories_ = new BarButton(BarIcon::categories, QStringLiteral("Categories"), 54, 1, this);
    categories_->setObjectName(QStringLiteral("categoriesButton"));
    tags_ = new BarButton(BarIcon::tags, QStringLiteral("Tags"), 54, 1, this);
    tags_->setObjectName(QStringLiteral("tagsButton"));
    addWidget(categories_);
    addWidget(tags_);
    addWidget(spacer(this));

    auto* title = new QLabel(QStringLiteral("Vesmor"), this);
    setTextStyle(title, TextStyle::headline);
    title->setContentsMargins(28, 0, 28, 0);
    addWidget(title);
    addWidget(spacer(this));

    for (ReturnTarget target : ReturnTargets::all()) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("back-") + ReturnTargets::page(target).caseName());
        button->setText(ReturnTargets::backLabel(target));
        button->setToolTip(ReturnTargets::tooltip(target));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this,
            [this, target] { window_.setSelection(ReturnTargets::page(target)); });
        back_.insert(target, button);
        // A widget inside a QToolBar is shown and hidden through the action addWidget() returns,
        // not through its own setVisible(), so that action is kept too.
        backActions_.insert(target, addWidget(button));
    }

    download_ = new BarButton(BarIcon::download, QStringLiteral("Download Transactions"), 70, 2, this);
    download_->setObjectName(QStringLiteral("downloadButton"));
    addWidget(download_);
    hideZero_ = new BarButton(BarIcon::hidezero, QString(), 70, 2, this);
    hideZero_->setObjectName(QStringLiteral("hideZeroButton"));
    hideZero_->setCheckable(true);
    addWidget(hideZero_);

    // The window is the parent, so the keys work wherever the focus is in it, not just in the
    // toolbar.
    backShortcut_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), &window_);
    connect(backShortcut_, &QShortcut::activated, this, &MainToolbar::goBack);

    connect(categories_, &QAbstractButton::clicked, this, [this] {
        store_.setShowCategoryManager(true);
        store_.updateDialogOwner();
    });
    connect(tags_, &QAbstractButton::clicked, this, [this] {
        store_.setShowTagManager(true);
        store_.updateDialogOwner();
    });
    connect(download_, &QAbstractButton::clicked, this, [this] {
        const std::optional<SidebarItem>& selection = window_.selection();
        // Stays empty on any page but an account's, so the import starts with no account given.
        std::optional<qint64> shown;
        if (selection && selection->page == SidebarItem::Page::account)
            shown = selection->accountID;
        dialogs_.startBankImport(shown);
    });
    // Flips the stored setting and ignores the button's own checked state; refresh() then sets the
    // check mark and label from the setting. That cannot loop, because setChecked() does not emit
    // clicked.
    connect(hideZero_, &QAbstractButton::clicked, this,
        [] { SidebarColumn::setHideZero(!SidebarColumn::hideZero()); });

    connect(&store_, &AppStore::fileOpenChanged, this, &MainToolbar::refresh);
    connect(&store_, &AppStore::isImportingChanged, this, &MainToolbar::refresh);
    connect(&store_, &AppStore::returnTargetsChanged, this, &MainToolbar::refresh);
    connect(&window_, &ContentView::selectionChanged, this, &MainToolbar::refresh);
    connect(&AppSettings::notifier(), &SettingsNotifier::changed, this, [this](const QString& key) {
        if (key == SidebarColumn::hideZeroKey)
            refresh();
    });
    onThemeRestyle(this, [this](const Theme&) { restyle(); });
    restyle();
    refresh();
}

// Called when the main area gets a new parent, which is when the dialog host wraps it. A null host
// is allowed and counts as no sheet being up.
void MainToolbar::watchDialogs(DialogHost* host)
{
    if (host_ == host)
        return;
    if (host_)
        disconnect(host_, nullptr, this, nullptr);
    host_ = host;
    // While a sheet is up only the sheet takes input, the toolbar included.
    if (host_)
        connect(host_, &DialogHost::stackChanged, this, &MainToolbar::refresh);
    refresh();
}

bool MainToolbar::sheetUp() const
{
    return host_ && !host_->stack().isEmpty();
}

// Asks the action, not the button: a button reports itself invisible while its window is off
// screen, whereas the action keeps what refresh() decided.
bool MainToolbar::isBackShown(ReturnTarget target) const
{
    return backActions_.value(target)->isVisible();
}

// Goes to the first target shown for the current selection; with two shown, the second is reached
// by its own button. Returns false and leaves the selection alone when there is no target or a
// sheet is up.
bool MainToolbar::goBack()
{
    const QList<ReturnTarget> shown = ReturnTargets::shownFor(store_, window_.selection());
    if (shown.isEmpty() || sheetUp())
        return false;
    window_.setSelection(ReturnTargets::page(shown.first()));
    return true;
}

void MainToolbar::refresh()
{
    const bool covered = sheetUp();
    // Disabling the toolbar overrides its children, so the lines below can set each button without
    // regard to sheets.
    setEnabled(!covered);
    const bool open = store_.fileOpen();
    categories_->setEnabled(open);
    tags_->setEnabled(open);
    download_->setEnabled(open && !store_.isImporting());
    const bool hide = SidebarColumn::hideZero();
    hideZero_->setChecked(hide);
    // The label names what a click will do, so while zero balances are hidden the button is
    // checked and reads "Show 0 Balances".
    hideZero_->setText(hide ? QStringLiteral("Show 0 Balances") : QStringLiteral("Hide 0 Balance"));
    hideZero_->setAccessibleName(hideZero_->text());
    const QList<ReturnTarget> shown = ReturnTargets::shownFor(store_, window_.selection());
    for (ReturnTarget target : ReturnTargets::all())
        backActions_.value(target)->setVisible(shown.contains(target));
    // The shortcut belongs to the window and is not disabled along with the toolbar, so the sheet
    // has to be checked here again.
    backShortcut_->setEnabled(!shown.isEmpty() && !covered);
}

// The icons are pixmaps drawn in the current text colour, so they must be made anew after each
// theme change.
void MainToolbar::restyle()
{
    const QColor ink = palette().color(QPalette::ButtonText);
    for (QToolButton* button : std::as_const(back_))
        button->setIcon(
            QIcon(Glyphs::pixmap(QStringLiteral("chevron.backward"), ink, 14, devicePixelRatioF())));
}

} // namespace vesmor
