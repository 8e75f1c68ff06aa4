// The members of AppStore that drive the document's life: choosing and opening the start-up file
// and the autosave of a protected file. They are defined here, above the store, because they
// call the document operations that are themselves written over the store.
#include "store/AppStore.h"

#include "database/Database.h"
#include "document/Backups.h"
#include "document/DataFiles.h"
#include "document/Leftovers.h"
#include "document/OpenRequests.h"
#include "document/Protection.h"
#include "document/SessionSnapshot.h"
#include "document/WaitedWork.h"
#include "files/DocCrypto.h"
#include "files/WorkFolders.h"
#include "prefs/AppSettings.h"

#include <QFileInfo>
#include <QTimer>

namespace vesmor {

void AppStore::start()
{
    dataPath_ = startupPath();
    WorkFolders::purgeStale();
    removeLeftovers(dataPath_);
    openStartupFile();
}

void AppStore::openStartupFile()
{
    const QString remembered = AppSettings::textValue(QStringLiteral("dataFilePath")).value_or(QString());
    if (!remembered.isEmpty() && !QFileInfo::exists(remembered)) {
        setStatusMessage(
            QStringLiteral("Your last data file (%1) was not found, so the standard file was opened. "
                           "Use File > Open File… to find it.")
                .arg(QFileInfo(remembered).fileName()));
    }
    // The standard file is created when it is missing, but never read when it is a pipe or a device.
    if (QFileInfo::exists(dataPath_)) {
        if (const std::optional<QString> problem = unopenableFile(dataPath_)) {
            setErrorMessage(*problem);
            return;
        }
    }
    if (DocCrypto::isEncrypted(dataPath_)) {
        // The password dialog waits a moment so the first window is up to own it, and gives way
        // to a file the desktop handed over meanwhile.
        const QString path = dataPath_;
        QTimer::singleShot(400, this, [this, path] {
            if (!OpenRequests::finderAskedToOpen())
                open(*this, path, false);
        });
        return;
    }
    try {
        auto database = std::make_unique<Database>(dataPath_);
        database->migrate();
        prepareConnection(*database);
        setDatabase(std::move(database));
        workPath_ = dataPath_;
        rememberFile(*this, dataPath_);
        reload();
        // Both copies are made off the window's thread, so a big book shows at once.
        takeSessionSnapshot(*this, dayBackupFollower(*this));
    } catch (const UserError& error) {
        setErrorMessage(error.message());
    }
}

void AppStore::autosaveNow()
{
    // Another command is waiting for its own copy: its seal comes first, the autosave after it.
    if (waitedWorkRunning()) {
        autosave_.start();
        return;
    }
    saveProtectedInBackground(*this, true);
}

} // namespace vesmor
