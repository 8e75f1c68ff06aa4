#pragma once

#include "editor/TxnDraft.h"
#include "schedule/ScheduleRule.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

// Which detector found an insight; the raw value is the case name.
enum class InsightKind { priceChange, unusualRepeat, duplicate, recurring };

// One finding of the insights engine. A recurring payment carries a suggested rule and draft,
// from which the user can schedule it.
struct Insight {
    QString id; // stable: an ignored insight is remembered by it
    InsightKind kind = InsightKind::recurring;
    qint64 accountID = 0;
    QString accountName;
    QString payee;
    QString title;
    QString detail;
    QString date; // "yyyy-MM-dd" of the reported line
    std::optional<ScheduleRule> suggestedRule;
    std::optional<TxnDraft> suggestedDraft;
    QList<qint64> txnIDs; // in the order the pages offer them
};

} // namespace vesmor
