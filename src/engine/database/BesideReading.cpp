#include "database/BesideReading.h"

#include "database/Database.h"
#include "database/RangedFold.h"

#include <QThreadPool>

namespace vesmor {

BesideReadings& besideReadings()
{
    static BesideReadings readings;
    return readings;
}

bool detail::runBeside(Database& db, std::function<void(Database&)> work)
{
    BesideReadings* readings = &besideReadings(); // made on this thread, where its signal is delivered
    std::shared_ptr<Database> reader;
    try {
        if (!worthReaders(db, "transactions"))
            return false;
        reader = openReaderOf(db);
        if (!reader)
            return false;
        // The whole reading is one read transaction on this one connection. The file keeps a
        // rollback journal, so a commit of the window's waits until the readers let go: readers
        // side by side on connections of their own, as a reading on the window's thread uses,
        // could be kept from starting by that waiting commit while the others hold on, and the
        // two would wait on each other until one failed. One connection inside a transaction
        // reads in one pass, and a commit waits at most for the rest of that pass.
        reader->exec(QStringLiteral("BEGIN;"));
    } catch (const UserError&) {
        return false;
    }
    QThreadPool::globalInstance()->start([work = std::move(work), reader, readings] {
        work(*reader);
        QMetaObject::invokeMethod(readings, &BesideReadings::finished, Qt::QueuedConnection);
    });
    return true;
}

} // namespace vesmor
