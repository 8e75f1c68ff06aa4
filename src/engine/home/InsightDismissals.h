#pragma once

#include <QString>

namespace vesmor {

class AppStore;

// Hides an insight for good by remembering its id in the data file with today's day. A write
// that fails is reported through the store's error message and leaves the revision alone, so no
// list reloads as if the insight had gone. True when it was written.
bool dismissInsight(AppStore& store, const QString& insightID);

// Brings every ignored insight back ("Show Ignored"), reported the same way.
bool restoreDismissedInsights(AppStore& store);

} // namespace vesmor
