#pragma once

#include <QString>

// Keys of preferences that more than one feature writes: the custom graphs and the calendar keep
// their filters there, and a rename of a category or an account rewrites the names they choose.
namespace vesmor::PreferenceKeys {

// The saved custom graphs: a JSON array of graphs.
inline const QString customGraphs = QStringLiteral("customGraphs");
// The calendar's filter: the JSON text of a report configuration.
inline const QString calendarFilter = QStringLiteral("calendarFilter");

} // namespace vesmor::PreferenceKeys
