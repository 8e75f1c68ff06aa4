/*
 * Places the default data file in the user's application-data folder; a folder that cannot be
 * created is not reported here.
 */
#include "store/DataPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace vesmor::DataPaths {

QString applicationDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return folder;
}

QString defaultDataFile()
{
    return applicationDataFolder() + QStringLiteral("/orvandel.sqlite");
}

}  // namespace vesmor::DataPaths
