#pragma once

#include "database/BesideReading.h"
#include "reports/SpendingBreakdown.h"

#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// The breakdown of a big book's period worked out beside the window: a million items take longer
// to sort newest first and to group than the window may stay busy. It runs on the pool the
// readings beside the window run on, whose news tells when it is over.
class BreakdownAtHand {
public:
    // `wanted` with `items` as its period's items (SpendingBreakdown::setPeriodItems): at once for
    // a list too short for the pool to pay, or a book too small (see BesideReading); otherwise
    // nothing while it is worked out beside the window. besideReadings() tells when that is over;
    // asked again with the same level, search and `key` (what names the items: the period, the
    // accounts, the file's revision), this then gives it. Asked with others, the work under way is
    // dropped.
    std::optional<SpendingBreakdown> breakdown(AppStore& store, const SpendingBreakdown& wanted,
        const ReportItems& items, bool periodIsLong, const QString& key);

    // Whether a breakdown is worked out beside the window now.
    bool underway() const { return beside_.underway(); }

    // From this many items on a breakdown is worked out beside the window.
    static constexpr qsizetype besideItems = 100000;

private:
    // Default: the work failed (it never does, short of memory), and is done again at once.
    struct Worked {
        std::optional<SpendingBreakdown> breakdown;
    };

    BesideReading<Worked> beside_;
    QString besideKey_;
};

} // namespace vesmor
