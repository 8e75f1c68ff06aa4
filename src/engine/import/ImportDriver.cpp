#include "import/ImportDriver.h"

#include "database/Database.h"
#include "document/Backups.h"
#include "store/AppStore.h"

#include <QMetaObject>
#include <QThread>

#include <exception>
#include <optional>

namespace vesmor {

namespace {

struct Outcome {
    std::optional<QIFImporter::Summary> summary;
    QString error;
};

// Runs on the worker thread. The connection is its own and is closed before the outcome goes
// back, so the store's reload reads a file no other connection holds.
Outcome runImport(const QString& file, const QString& databasePath, const Importer& importer)
{
    try {
        Database database(databasePath);
        database.migrate();
        Outcome outcome {importer(file, database), QString()};
        database.close();
        return outcome;
    } catch (const UserError& error) {
        return {std::nullopt, error.message()};
    } catch (const std::exception& error) {
        return {std::nullopt, QString::fromUtf8(error.what())};
    } catch (...) {
        return {std::nullopt, QStringLiteral("The import failed for an unknown reason.")};
    }
}

// Back on the main thread.
void report(AppStore& store, const Outcome& outcome)
{
    if (!outcome.summary) {
        store.setErrorMessage(outcome.error);
        store.setStatusMessage(QString());
        store.setIsImporting(false);
        return;
    }
    store.setStatusMessage(importSummaryText(*outcome.summary));
    store.setIsImporting(false);
    // Another connection rewrote the file: nothing remembered from before may be reused.
    store.invalidateReloadCaches();
    store.reload();
}

} // namespace

QString importSummaryText(const QIFImporter::Summary& summary)
{
    QString text = QStringLiteral("Imported %1 transactions in %2 accounts, %3 categories, %4 split lines.")
                       .arg(summary.transactionsImported)
                       .arg(summary.accountsImported)
                       .arg(summary.categoriesImported)
                       .arg(summary.splitLinesImported);
    if (summary.recordsSkipped > 0)
        text += QStringLiteral(" Skipped %1 unreadable records.").arg(summary.recordsSkipped);
    return text;
}

void importFile(AppStore& store, const QString& path, Importer importer)
{
    if (store.isImporting() || !store.fileOpen())
        return;
    safetyBackup(store, QStringLiteral("import"));
    store.setIsImporting(true);
    store.setStatusMessage(QStringLiteral("Importing…"));

    const QString databasePath = store.docCrypto() ? store.workPath() : store.dataPath();
    AppStore* receiver = &store;
    QThread* worker = QThread::create([receiver, path, databasePath, importer = std::move(importer)] {
        Outcome outcome = runImport(path, databasePath, importer);
        // Delivered through the store's event queue; dropped if the store is gone by then.
        QMetaObject::invokeMethod(
            receiver, [receiver, outcome = std::move(outcome)] { report(*receiver, outcome); },
            Qt::QueuedConnection);
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

} // namespace vesmor
