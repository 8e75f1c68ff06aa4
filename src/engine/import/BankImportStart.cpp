#include "import/BankImportStart.h"

#include "core/AccountKind.h"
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
    if (!store.fileOpen() || store.isImporting() || !store.db())
        return;
    std::shared_ptr<BankImportModel> review;
    if (!store.attempt([&] {
            review = std::make_shared<BankImportModel>(store,
                readBankReview(*store.db(), path,
                    bankReviewContext(store, proposedAccount(store, preferredAccount))));
        }))
        return;
    store.setBankImport(std::move(review));
    store.updateDialogOwner();
}

} // namespace vesmor
