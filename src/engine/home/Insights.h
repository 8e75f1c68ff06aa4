#pragma once

#include "home/Insight.h"
#include "home/InsightDetectors.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// The insights engine: the user's own transactions of the last 24 months, grouped by account
// and payee, run through the four detectors, without the ignored findings, newest first. The list
// is worked out once for each state of the file, day and currency and then handed out again, so
// that Home, the sidebar's badge and the pages share it; any write to the file (a new transaction,
// schedule or ignored finding) makes the next call work it out afresh, after a change of a few
// transactions only for the groups they were or are in. Every failure reads as no finding and is
// never reported.

// The current insights; empty while Smart Insights is off. Reads the last two years at once when
// they must be read again.
QList<Insight> insights(const AppStore& store);

// The current insights counted by kind (all zero while Smart Insights is off).
InsightSummary insightSummary(const AppStore& store);

// As insights() and insightSummary(), but never keeping the window waiting on a big book: when the
// last two years must be read again, they are read on a connection of their own beside the
// calling thread, these give nothing meanwhile, and besideReadings() tells when the lines are
// in. Home's card and the sidebar's badge come from here. A book too small for a reading beside
// to pay, or one no second connection can follow (in memory, inside a transaction), is read at
// once.
std::optional<QList<Insight>> insightsAtHand(const AppStore& store);
std::optional<InsightSummary> insightSummaryAtHand(const AppStore& store);

// The ids the user chose to ignore.
QSet<QString> dismissedInsights(const AppStore& store);

// How many insights are ignored, whatever the Smart Insights setting.
int dismissedInsightCount(const AppStore& store);

// The lines the detectors look at: transactions of the last 24 months up to today with a payee,
// not transfers, outside the valuation accounts. A line whose day text cannot be read takes no
// part. In no particular order.
QList<InsightLine> insightLines(const AppStore& store);

} // namespace vesmor
