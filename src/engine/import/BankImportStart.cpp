#include "import/BankImportStart.h"

#include "core/AccountKind.h"
#include "import/BankFileWork.h"
#include "import/BankImportModel.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace vesmor {

namespace {

std::optional<qint64> proposedAccount(AppStore& store, std::optional<qint64> preferred)
{
    if (!preferred)
        return std::nullopt;
    const std::optional<Account> account = store.account(*preferred);
    if (!account || AccountKinds::isValuation(account->kind))
        return std::nullopt;
    return preferred;
}

// The review of a file read beside the window goes into the store, replacing one under review;
// or the error message says why there is none.
void takeReview(AppStore& store, BankFileWork::Outcome outcome)
{
    if (outcome.review) {
        store.setBankImport(std::make_shared<BankImportModel>(store, std::move(*outcome.review)));
        store.updateDialogOwner();
    } else if (!outcome.error.isEmpty()) {
        store.setErrorMessage(outcome.error);
    }
}

} // namespace

void beginBankImport(AppStore& store, std::optional<qint64> preferredAccount)
{
    if (!store.fileOpen() || store.isImporting())
        return;
    UserPrompts::FilePanel panel;
    panel.title = QStringLiteral("Import Bank File");
    panel.message = QStringLiteral("Choose a QFX, OFX or CSV file downloaded from your bank or card issuer.");
    panel.startFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const std::optional<QString> path = store.prompts().chooseFileToOpen(panel);
    if (!path || path->isEmpty())
        return;
    openBankFile(store, *path, preferredAccount);
}

void openBankFile(AppStore& store, const QString& path, std::optional<qint64> preferredAccount)
{
    if (!store.fileOpen() || store.isImporting())
        return;
    startBankFileWork(store, BankFileWork::Step::reading, QFileInfo(path).fileName(),
        readingBankFile(path, bankReviewContext(store, proposedAccount(store, preferredAccount))),
        [&store](BankFileWork::Outcome outcome) { takeReview(store, std::move(outcome)); });
}

void cancelBankFileWork(AppStore& store)
{
    const std::shared_ptr<BankFileWork>& work = store.bankFileWork();
    if (!work || work->isStopping())
        return;
    work->stop();
    // The views that show its progress step back at once; the store lets it go once it has ended.
    store.announceChange();
}

void stopBankFileReading(AppStore& store)
{
    const std::shared_ptr<BankFileWork>& work = store.bankFileWork();
    if (!work || work->step() != BankFileWork::Step::reading)
        return;
    stopBankFileWork(store);
}

void stopBankFileWork(AppStore& store)
{
    if (!store.bankFileWork())
        return;
    // Letting it go stops its worker and waits for it.
    store.setBankFileWork(nullptr);
    store.setIsImporting(false);
}

} // namespace vesmor
