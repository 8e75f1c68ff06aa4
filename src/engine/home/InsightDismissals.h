#pragma once

#include <QString>

namespace vesmor {

class AppStore;

// Hides an insight for good by remembering its id in the data file with today's day. A failure
// is not worth an alert: the insight simply stays. The revision moves either way, so that every
// list asks the engine again.
void dismissInsight(AppStore& store, const QString& insightID);

} // namespace vesmor
