/*
 * Decides when saved scroll offsets are put back and when new ones are kept, using times passed in
 * by the caller. After update() reports a new key, begin() clears the restored set and sets the
 * deadline; tick() then fills that set, and record() consults it before writing.
 */
#include "window/ScrollMemory.h"

#include "window/PageMemory.h"

#include <algorithm>

namespace vesmor {

bool ScrollMemory::update(const std::optional<QString>& key, PageMemory* memory)
{
    memory_ = memory;
    if (key == key_)
        return false;
    key_ = key;
    return true;
}

bool ScrollMemory::begin(Clock::time_point now)
{
    restored_.clear();
    if (!isOn())
        return false;
    deadline_ = now + restorePeriod;
    return true;
}

ScrollMemory::Tick ScrollMemory::tick(const QList<Area>& areas, Clock::time_point now)
{
    Tick result;
    if (!isOn())
        return result;
    const bool late = now > deadline_;
    const QHash<int, QPointF> saved = memory_->scroll.value(*key_);
    for (int index = 0; index < areas.size(); ++index) {
        if (restored_.contains(index))
            continue;
        const auto found = saved.constFind(index);
        if (found == saved.cend()) {
            // With nothing saved there is nothing to wait for, so recording may start at once.
            restored_.insert(index);
            continue;
        }
        const Area& area = areas.at(index);
        if (!area.hasDocument)
            continue;
        const double maxX = std::max(0.0, area.documentSize.width() - area.visibleSize.width());
        const double maxY = std::max(0.0, area.documentSize.height() - area.visibleSize.height());
        // Example: a saved y of 800 in a view 400 high waits until the content is at least 1199
        // high. If it is still 900 after the deadline, the view goes to 500.
        const QPointF wanted = *found;
        // Within a point of the end counts as room enough.
        if (!late && (wanted.x() > maxX + 1 || wanted.y() > maxY + 1))
            continue;
        result.moves.append(
            Move {index, QPointF(std::clamp(wanted.x(), 0.0, maxX), std::clamp(wanted.y(), 0.0, maxY))});
        restored_.insert(index);
    }
    // Waits for the deadline even when all areas are restored, so scroll views that appear later
    // in the period are still served.
    result.finished = late && restored_.size() >= areas.size();
    return result;
}

bool ScrollMemory::record(int index, QPointF offset, Clock::time_point now)
{
    if (!isOn())
        return false;
    if (!restored_.contains(index) && !(now > deadline_))
        return false;
    memory_->scroll[*key_][index] = offset;
    return true;
}

} // namespace vesmor
