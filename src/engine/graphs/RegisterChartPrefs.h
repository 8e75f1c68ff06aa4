#pragma once

#include <QString>

// The chart strip's three preferences, shared by every account page and every window: whether
// the card is open, which chart it shows ("trend" or "donut") and its period (a date option's
// title). A missing key, or one holding a value of another type, reads as its default.
namespace vesmor::RegisterChartPrefs {

extern const QString visibleKey; // "registerChartVisible"
extern const QString kindKey; // "registerChartKind"
extern const QString periodKey; // "registerChartPeriod"

bool visible(); // default true
void setVisible(bool visible);
QString kind(); // default "trend"
void setKind(const QString& kind);
QString period(); // default "This Month"
void setPeriod(const QString& period);

// Whether a changed preference key is one of the three.
bool isOwnKey(const QString& key);

} // namespace vesmor::RegisterChartPrefs
