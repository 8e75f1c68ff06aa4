#include "WindowWatch.h"

#include <QEventLoop>

#include <algorithm>

namespace vesmor::bench {

namespace {

// Long enough for the paint that follows a reading coming in, and for whatever the page leaves
// to the next turns of the loop.
constexpr int settleAfterMs = 150;

} // namespace

BusyWatch::BusyWatch()
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    connect(&timer_, &QTimer::timeout, this, &BusyWatch::tick);
    clock_.start();
    restart();
    timer_.start();
}

void BusyWatch::restart()
{
    lastNs_ = clock_.nsecsElapsed();
    longestNs_ = 0;
}

double BusyWatch::longestMs() const
{
    // The wait under way counts too: the thread may be busy still.
    return double(std::max(longestNs_, clock_.nsecsElapsed() - lastNs_)) / 1e6;
}

void BusyWatch::tick()
{
    const qint64 now = clock_.nsecsElapsed();
    longestNs_ = std::max(longestNs_, now - lastNs_);
    lastNs_ = now;
}

StepMeasure measureStep(
    const std::function<void()>& act, const std::function<bool()>& complete, int timeoutMs)
{
    StepMeasure measure;
    QEventLoop loop;
    BusyWatch watch;
    QElapsedTimer clock;
    bool acted = false;
    bool completed = false;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!acted)
            return;
        if (!completed && complete()) {
            completed = true;
            measure.completeMs = double(clock.nsecsElapsed()) / 1e6;
            QTimer::singleShot(settleAfterMs, &loop, &QEventLoop::quit);
        } else if (!completed && clock.elapsed() > timeoutMs) {
            measure.timedOut = true;
            loop.quit();
        }
    });
    QTimer::singleShot(0, &loop, [&] {
        watch.restart();
        clock.start();
        acted = true;
        act();
    });
    poll.start();
    loop.exec();
    measure.busyMs = watch.longestMs();
    return measure;
}

bool settleUntil(const std::function<bool()>& complete, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!complete()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // What the page leaves to the next turns (its paint, deferred deletions) is part of it.
    QEventLoop loop;
    QTimer::singleShot(settleAfterMs, &loop, &QEventLoop::quit);
    loop.exec();
    return true;
}

} // namespace vesmor::bench
