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

// The current insights counted by kind: what Home's card and the sidebar's badge show.
struct InsightSummary {
    int duplicates = 0;
    int priceChanges = 0;
    int unusual = 0;
    int recurring = 0;

    int total() const { return duplicates + priceChanges + unusual + recurring; }
    bool operator==(const InsightSummary&) const = default;
};

} // namespace vesmor

namespace vesmor::InsightKinds {

// Every kind in declaration order.
const QList<InsightKind>& all();
QString rawValue(InsightKind kind);
// Exactly the four case names; anything else is no kind.
std::optional<InsightKind> fromRaw(const QString& raw);

} // namespace vesmor::InsightKinds
