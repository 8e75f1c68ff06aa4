#pragma once

#include <QList>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <optional>

namespace vesmor {

class PageMemory;

// The rules by which a page's scroll views get their remembered offsets back and by which new
// offsets are kept, for one probe placed behind a page's content. The view that owns it finds
// the scroll views under the probe (their position in that list is their index), runs the
// timers and does the scrolling; everything it decides is here.
//
// A page often shows before its rows have loaded, so a saved offset waits until the content is
// tall enough for it, or until the restore period ends, and then is clamped to what is possible.
// A scroll view is not recorded before its offset came back within that period, so a page that
// starts at the top while it loads does not overwrite the remembered place.
class ScrollMemory {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds restoreInterval {100};
    static constexpr std::chrono::milliseconds restorePeriod {3000};
    // Recording waits for this pause after the last scroll.
    static constexpr std::chrono::milliseconds recordDelay {150};

    // One scroll view under the probe as the restore sees it.
    struct Area {
        bool hasDocument = false;
        QSizeF documentSize;
        QSizeF visibleSize;
    };
    struct Move {
        int index = 0;
        QPointF offset;

        bool operator==(const Move&) const = default;
    };
    struct Tick {
        // Scroll these views to these offsets, with recording held off while doing so.
        QList<Move> moves;
        // The restore timer may stop.
        bool finished = false;
    };

    // Takes the key and memory of the probe (the memory is not owned: page memories live for
    // the process). True when the key changed, so the caller must begin() again.
    bool update(const std::optional<QString>& key, PageMemory* memory);
    // With no key or no memory the probe neither restores nor records.
    bool isOn() const { return key_.has_value() && memory_ != nullptr; }
    const std::optional<QString>& key() const { return key_; }

    // Starts a restore period at `now`: nothing counts as restored yet. False when the probe is
    // off, in which case no timer should run.
    bool begin(Clock::time_point now);
    // One restore step over the scroll views under the probe, by index.
    Tick tick(const QList<Area>& areas, Clock::time_point now);
    // Keeps the offset of scroll view `index` after a scroll pause when it may be kept; true
    // when it was written.
    bool record(int index, QPointF offset, Clock::time_point now);

private:
    std::optional<QString> key_;
    PageMemory* memory_ = nullptr;
    Clock::time_point deadline_ = Clock::time_point::min();
    QSet<int> restored_;
};

} // namespace vesmor
