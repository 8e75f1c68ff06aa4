#include "database/BesideReading.h"

#include <QThreadPool>

namespace vesmor {

BesideReadings& besideReadings()
{
    static BesideReadings readings;
    return readings;
}

void detail::runBeside(std::function<void()> work)
{
    BesideReadings* readings = &besideReadings();
    QThreadPool::globalInstance()->start([work = std::move(work), readings] {
        work();
        QMetaObject::invokeMethod(readings, &BesideReadings::finished, Qt::QueuedConnection);
    });
}

} // namespace vesmor
