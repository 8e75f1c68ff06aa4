/*
 * Creates the sheets of one main window and keeps them in step with what asks for them. The
 * settings and rename sheets work on an account copied into this object, while the category, tag
 * and bank sheets mirror the store through syncStoreSheets. The way back, a sheet that closes,
 * goes through storeSheetClosed, which clears the request in the store. The flag syncing_ keeps
 * these two paths from setting each other off. Deleting an account and replacing existing data
 * wait for a confirmation whose callback does the work.
 */
#include "window/WindowDialogs.h"

#include "accounts/AccountManagement.h"
#include "accounts/AccountSettingsSheet.h"
#include "accounts/AddAccountSheet.h"
#include "accounts/RenameAccountSheet.h"
#include "categories/CategoryManagerSheet.h"
#include "categories/TagManagerSheet.h"
#include "import/BankFileWork.h"
#include "import/BankFileProgressView.h"
#include "import/BankImportModel.h"
#include "import/BankImportStart.h"
#include "import/BankImportView.h"
#include "document/Backups.h"
#include "import/ImportDriver.h"
#include "store/AppStore.h"
#include "widgets/Alerts.h"
#include "widgets/DialogMove.h"
#include "window/ContentView.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

namespace vesmor {

namespace {

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

} // namespace

WindowDialogs::WindowDialogs(ContentView& window, QWidget* presenter)
    : QObject(presenter)
    , window_(window)
    , store_(window.store())
    , presenter_(presenter)
{
    addAccount_ = new MovableSheet(presenter_, [this] { return new AddAccountSheet(store_); });
    // The factory reads settingsAccount_ when it runs, not now, so openSettings has to fill it
    // before it sets the item. The rename sheet works the same way.
    settings_ = new MovableSheet(presenter_, [this](const QVariant&) {
        return new AccountSettingsSheet(store_, settingsAccount_.value_or(Account {}));
    });
    rename_ = new MovableSheet(presenter_, [this](const QVariant&) {
        return new RenameAccountSheet(store_, renameAccount_.value_or(Account {}));
    });
    categories_ = new MovableSheet(presenter_, [this] { return new CategoryManagerSheet(store_); });
    tags_ = new MovableSheet(presenter_, [this] { return new TagManagerSheet(store_); });
    // A review that replaces another is a new sheet.
    bankImport_ = new MovableSheet(
        presenter_, [this](const QVariant&) { return new BankImportView(store_, store_.bankImport()); });
    bankOpening_ = new MovableSheet(presenter_,
        [this](const QVariant&) { return new BankFileProgressView(store_, store_.bankFileWork()); });

    // The copy lives only as long as its sheet, so a stale account cannot turn up in a later one.
    connect(settings_, &MovableSheet::presentedChanged, this, [this](bool shown) {
        if (!shown)
            settingsAccount_.reset();
    });
    connect(rename_, &MovableSheet::presentedChanged, this, [this](bool shown) {
        if (!shown)
            renameAccount_.reset();
    });
    // These four are shown on the store's request. If closing one left the request standing, the
    // next syncStoreSheets would open it again.
    for (MovableSheet* sheet : {categories_, tags_, bankImport_, bankOpening_}) {
        connect(sheet, &MovableSheet::presentedChanged, this, [this, sheet](bool shown) {
            if (!shown)
                storeSheetClosed(sheet);
        });
    }

    connect(&store_, &AppStore::changed, this, &WindowDialogs::syncStoreSheets);
    connect(&store_, &AppStore::requestQuickenImportChanged, this, &WindowDialogs::importRequested);
    // Another window made key may take over the store's dialogs; the activation is recorded in
    // the store after this event, so look once it has been.
    window_.installEventFilter(this);
    // Picks up requests that were already standing in the store before this window was connected.
    syncStoreSheets();
}

WindowDialogs::~WindowDialogs() = default;

bool WindowDialogs::showAddAccount() const
{
    return addAccount_->isPresented();
}

void WindowDialogs::setShowAddAccount(bool show)
{
    addAccount_->setPresented(show);
}

void WindowDialogs::openSettings(const Account& account)
{
    settingsAccount_ = account;
    settings_->setItem(account.id);
}

void WindowDialogs::openRename(const Account& account)
{
    renameAccount_ = account;
    rename_->setItem(account.id);
}

void WindowDialogs::confirmDelete(const Account& account)
{
    QString message = QStringLiteral("This permanently deletes %1 and its %2 transactions. ")
                          .arg(quoted(account.name))
                          .arg(account.txnCount);
    // Transfers in other accounts stay behind: the user learns what becomes of them before
    // agreeing, as their rows change too.
    const qint64 transfers = transfersFromOtherAccounts(store_, account.id);
    // With no such transfers the message says nothing about them; one and several differ in their
    // grammar.
    if (transfers == 1) {
        message += QStringLiteral("1 transfer in another account names it: it keeps its amount and becomes "
                                  "uncategorized. ");
    } else if (transfers > 1) {
        message += QStringLiteral("%1 transfers in other accounts name it: they keep their amounts and become "
                                  "uncategorized. ")
                       .arg(transfers);
    }
    message += QStringLiteral(
        "A backup is saved automatically each time the app quits, so you can restore if needed.");
    // The callback runs after this method has returned, so it captures the id by value and not the
    // account reference.
    confirmation_ = confirmDestructive(&window_, QStringLiteral("Delete this account?"), message,
        QStringLiteral("Delete %1").arg(quoted(account.name)), [this, id = account.id] {
            const std::optional<SidebarItem>& selection = window_.selection();
            // The page goes before the account does, so it never shows a deleted account.
            if (selection && selection->page == SidebarItem::Page::account && selection->accountID == id)
                window_.setSelection(SidebarItem::of(SidebarItem::Page::home));
            deleteAccount(store_, id);
        });
}

void WindowDialogs::chooseImportFile()
{
    // One chooser at a time. The guarded pointer turns null once the closed dialog has deleted
    // itself, which lets the next call through.
    if (chooser_)
        return;
    chooser_ = new QFileDialog(&window_, QStringLiteral("Import QMTF or QIF File"));
    chooser_->setAttribute(Qt::WA_DeleteOnClose);
    chooser_->setFileMode(QFileDialog::ExistingFile);
    chooser_->setAcceptMode(QFileDialog::AcceptOpen);
    chooser_->setNameFilters({QStringLiteral("Quicken exports (*.qif *.QIF *.qmtf *.QMTF *.txt)"),
        QStringLiteral("All files (*)")});
    chooser_->setWindowModality(Qt::WindowModal);
    connect(chooser_, &QFileDialog::fileSelected, this, &WindowDialogs::importChosen);
    // Returns at once; the choice arrives later through fileSelected. Cancelling emits no such
    // signal, so nothing follows.
    chooser_->open();
}

void WindowDialogs::importChosen(const QString& path)
{
    if (path.isEmpty())
        return;
    // Without accounts there is no data to replace, so the question is skipped.
    if (store_.accounts().isEmpty()) {
        importFile(store_, path);
        return;
    }
    // Kept until the question is answered: agreeing takes the path out, declining clears it.
    pendingImport_ = path;
    confirmation_ = confirmDestructive(
        &window_, QStringLiteral("Replace all your data with this file?"),
        QStringLiteral(
            "Importing replaces everything in the app, including transactions you added or edited here. "
            "A backup of your current data is saved first in %1.")
            .arg(QDir::toNativeSeparators(backupsFolder())),
        QStringLiteral("Replace All Data"),
        [this] {
            // Emptied before the import starts, so pendingImport() no longer reports the file
            // while it is being read.
            const std::optional<QString> chosen = std::exchange(pendingImport_, std::nullopt);
            if (chosen)
                importFile(store_, *chosen);
        },
        [this] { pendingImport_.reset(); });
}

void WindowDialogs::startBankImport(std::optional<qint64> preferredAccount)
{
    beginBankImport(store_, preferredAccount);
}

bool WindowDialogs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && event->type() == QEvent::ActivationChange)
        QTimer::singleShot(0, this, &WindowDialogs::syncStoreSheets);
    // Only watches; the window still handles the event itself.
    return false;
}

void WindowDialogs::syncStoreSheets()
{
    // Hiding a sheet below emits presentedChanged, and the store can report a change meanwhile.
    // The flag stops both from re-entering, and tells storeSheetClosed that the user closed
    // nothing.
    if (syncing_)
        return;
    syncing_ = true;
    // When this is false all four sheets go away here, but the requests stay in the store for the
    // window that shows them now.
    const bool mine = window_.isDialogWindow();
    const auto show = [](MovableSheet* sheet, bool shown) {
        // Acts on a difference only, so a sheet that is already open is left alone by the many
        // changes of the store.
        if (sheet->isPresented() != shown)
            sheet->setPresented(shown);
    };
    show(categories_, mine && store_.showCategoryManager());
    show(tags_, mine && store_.showTagManager());
    // Work the user stopped steps back at once; its worker ends on its own. While the book is
    // written, the progress stands in for the review, which comes back if the writing stops.
    const std::shared_ptr<BankFileWork>& work = store_.bankFileWork();
    const bool working = work && !work->isStopping();
    // While the step is reading, the progress shows and a review may stay. At any later step the
    // review's item becomes empty and only the progress remains. Once the work is stopping,
    // working is false and the review returns if the store still has it.
    const bool changingBook = working && work->step() != BankFileWork::Step::reading;
    const QVariant review
        = mine && store_.bankImport() && !changingBook ? QVariant(store_.bankImport()->id()) : QVariant();
    // The item is the id of the review, and an invalid QVariant means no sheet. A new review has
    // another id, compares unequal and so replaces the open one, which a plain shown flag would
    // miss.
    if (bankImport_->item() != review)
        bankImport_->setItem(review);
    const QVariant progress = mine && working ? QVariant(work->id()) : QVariant();
    if (bankOpening_->item() != progress)
        bankOpening_->setItem(progress);
    syncing_ = false;
}

void WindowDialogs::storeSheetClosed(MovableSheet* sheet)
{
    // Taken away because another window shows the store's dialogs now: the request stays.
    if (syncing_)
        return;
    // Held while the request is cleared, so a change reported by the store does not run
    // syncStoreSheets halfway through.
    syncing_ = true;
    if (sheet == categories_)
        store_.setShowCategoryManager(false);
    else if (sheet == tags_)
        store_.setShowTagManager(false);
    else if (sheet == bankImport_)
        store_.setBankImport(nullptr);
    else if (sheet == bankOpening_)
        cancelBankFileWork(store_);
    store_.updateDialogOwner();
    syncing_ = false;
}

void WindowDialogs::importRequested(bool requested)
{
    // The signal reaches the dialogs of every window connected to the store, but only the dialog
    // window answers it. The first test drops the signal that reports the request being taken
    // back.
    if (!requested || !window_.isDialogWindow())
        return;
    // Cleared before the chooser opens, so the request is used up once and asking again counts as
    // a new change.
    store_.setRequestQuickenImport(false);
    store_.updateDialogOwner();
    // The chooser opens after the menu command that asked for it has finished.
    QTimer::singleShot(0, this, &WindowDialogs::chooseImportFile);
}

} // namespace vesmor
