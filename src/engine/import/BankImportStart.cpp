#include "import/BankImportStart.h"

#include "core/AccountKind.h"
#include "database/Database.h"
#include "files/DocCrypto.h"
#include "import/BankFileOpening.h"
#include "import/BankImportModel.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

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

// Back on the window's thread once the work of `opening` has ended; nothing when the store has
// let that opening go meanwhile.
void finishOpening(AppStore& store, const QUuid& opening)
{
    const std::shared_ptr<BankFileOpening> ended = store.bankFileOpening();
    if (!ended || ended->id() != opening)
        return;
    BankFileOpening::Outcome outcome = ended->takeOutcome();
    store.setBankFileOpening(nullptr);
    store.setIsImporting(false);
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
    // The worker reads the file the store's connection has open (the working copy of a protected
    // book), which holds all it sees while it is in no transaction, as between two events.
    const std::optional<QString> file = store.db() ? store.db()->fileForCopies() : std::nullopt;
    const QString databasePath = file.value_or(store.docCrypto() ? store.workPath() : store.dataPath());
    AppStore* receiver = &store;
    auto opening = std::make_shared<BankFileOpening>(path, databasePath,
        bankReviewContext(store, proposedAccount(store, preferredAccount)), receiver,
        [receiver](const QUuid& id) { finishOpening(*receiver, id); });
    store.setIsImporting(true);
    store.setBankFileOpening(std::move(opening));
}

void cancelBankFileOpening(AppStore& store)
{
    const std::shared_ptr<BankFileOpening>& opening = store.bankFileOpening();
    if (!opening || opening->isStopping())
        return;
    opening->stop();
    // The views that show its progress step back at once; the store lets it go once it has ended.
    store.announceChange();
}

void stopBankFileOpening(AppStore& store)
{
    if (!store.bankFileOpening())
        return;
    // Letting it go stops its worker and waits for it.
    store.setBankFileOpening(nullptr);
    store.setIsImporting(false);
}

} // namespace vesmor
