#include "files/BackgroundCopies.h"

#include <QObject>

namespace vesmor {

struct BackgroundCopies::Landing {
    std::function<void()> land;
    std::atomic<bool> jobDone {false};
};

BackgroundCopies::BackgroundCopies()
    : stop_(std::make_shared<std::atomic<bool>>(false))
    , context_(std::make_unique<QObject>())
{
    pool_.setMaxThreadCount(1);
}

BackgroundCopies::~BackgroundCopies()
{
    stop();
}

void BackgroundCopies::post(Job job)
{
    pool_.start([job = std::move(job), stop = stop_] { job(*stop); });
}

void BackgroundCopies::post(Job job, std::function<void()> land)
{
    auto landing = std::make_shared<Landing>();
    landing->land = std::move(land);
    landings_.push_back(landing);
    QObject* context = context_.get();
    pool_.start([this, job = std::move(job), stop = stop_, landing, context] {
        job(*stop);
        landing->jobDone.store(true, std::memory_order_release);
        // Dropped by Qt when the context (and with it this object) is gone meanwhile.
        QMetaObject::invokeMethod(context, [this] { landFinished(); }, Qt::QueuedConnection);
    });
}

void BackgroundCopies::landFinished()
{
    // The jobs run one at a time in order, so the finished ones are always the first.
    while (!landings_.empty() && landings_.front()->jobDone.load(std::memory_order_acquire)) {
        const std::shared_ptr<Landing> landing = landings_.front();
        landings_.pop_front();
        landing->land();
    }
}

void BackgroundCopies::waitForAll()
{
    pool_.waitForDone();
    landFinished();
}

void BackgroundCopies::stop()
{
    pool_.clear();
    stop_->store(true);
    pool_.waitForDone();
    landings_.clear();
    // Jobs posted from now on start with a flag of their own.
    stop_ = std::make_shared<std::atomic<bool>>(false);
}

} // namespace vesmor
