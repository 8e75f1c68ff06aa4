#pragma once

#include "home/Insight.h"
#include "home/InsightDetectors.h"

#include <QList>
#include <QSet>
#include <QString>

namespace vesmor {

class AppStore;

// The insights engine: the user's own transactions of the last 24 months, grouped by account
// and payee, run through the four detectors, without the ignored findings, newest first. The list
// is worked out once for each state of the file, day and currency and then handed out again, so
// that Home, the sidebar's badge and the pages share it; any write to the file (a new transaction,
// schedule or ignored finding) makes the next call work it out afresh, after a change of a few
// transactions only for the groups they were or are in. Every failure reads as no finding and is
// never reported.

// The current insights; empty while Smart Insights is off.
QList<Insight> insights(const AppStore& store);

// The current insights counted by kind (all zero while Smart Insights is off). Home's card and
// the sidebar's badge (its total()) come from here.
InsightSummary insightSummary(const AppStore& store);

// The ids the user chose to ignore.
QSet<QString> dismissedInsights(const AppStore& store);

// How many insights are ignored, whatever the Smart Insights setting.
int dismissedInsightCount(const AppStore& store);

// The lines the detectors look at: transactions of the last 24 months up to today with a payee,
// not transfers, outside the valuation accounts. A line whose day text cannot be read takes no
// part. In no particular order.
QList<InsightLine> insightLines(const AppStore& store);

} // namespace vesmor
