#pragma once

#include "core/Models.h"
#include "home/Insight.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

struct Reminder;

// The texts the Home page's cards are made of.
namespace HomeTexts {

// "1 possible duplicate transaction", "2 unusual repeat charges": one line per kind found, in
// the order duplicates, price changes, unusual repeats, recurring payments.
QStringList insightLines(const InsightSummary& summary);
// "3 to look at", nothing when there is nothing to look at.
std::optional<QString> insightNote(const InsightSummary& summary);

// The payee, else what the category column shows ("Split", "[Savings]", the category), else
// "(no payee)".
QString recentTitle(const Txn& txn);
// "03/14/2026 · Checking".
QString recentSubtitle(const Txn& txn);

// "+ 25 more" below the first `shown` of `count` reminders; nothing when they all show.
std::optional<QString> moreReminders(qsizetype count, qsizetype shown);

// "Rent: -$1,200.00", with the chosen currency's symbol.
QString reminderLine(const Reminder& reminder);

} // namespace HomeTexts

} // namespace vesmor
