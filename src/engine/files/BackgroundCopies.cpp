#include "files/BackgroundCopies.h"

namespace vesmor {

BackgroundCopies::BackgroundCopies()
    : stop_(std::make_shared<std::atomic<bool>>(false))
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

void BackgroundCopies::waitForAll()
{
    pool_.waitForDone();
}

void BackgroundCopies::stop()
{
    pool_.clear();
    stop_->store(true);
    pool_.waitForDone();
    // Jobs posted from now on start with a flag of their own.
    stop_ = std::make_shared<std::atomic<bool>>(false);
}

} // namespace vesmor
