#pragma once

// How long the window's thread stays busy at once while a user's step runs in the real main
// window: the measure of a frozen window that a probe from outside takes by pinging the window.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace vesmor::bench {

// A timer that asks to run every millisecond on the window's thread: the longest wait between
// two of its runs is the longest the thread was kept from its events, whatever kept it (one
// event's handler, a burst of posted events, a paint), as an event from outside would have
// waited.
class BusyWatch : public QObject {
public:
    BusyWatch();

    // Starts the watch afresh from now.
    void restart();
    // The longest the thread was busy at once since restart(), up to now.
    double longestMs() const;

private:
    void tick();

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    qint64 longestNs_ = 0;
};

struct StepMeasure {
    // The longest the window's thread was busy at once, from the step to the page settled.
    double busyMs = 0;
    // From the step to the page showing all it read.
    double completeMs = 0;
    bool timedOut = false;
};

// Runs `act` from the window's event loop, as a click or a key would, then runs the loop until
// `complete` says the page shows all it read, and a little longer for what follows it (the
// paint of the last reading, deferred deletions), watching the thread all the while.
StepMeasure measureStep(const std::function<void()>& act, const std::function<bool()>& complete,
    int timeoutMs = 180000);

// Runs the event loop, unwatched, until `complete` holds: the set-up of a step.
bool settleUntil(const std::function<bool()>& complete, int timeoutMs = 180000);

} // namespace vesmor::bench
