/*
 * Translates insight kinds to their text names and back. Reading back has no table of its own:
 * fromRaw tries rawValue on each entry of all(), so a new kind must be added to both the list and
 * the switch.
 */
#include "home/Insight.h"

namespace vesmor::InsightKinds {

const QList<InsightKind>& all()
{
    static const QList<InsightKind> kinds {
        InsightKind::priceChange, InsightKind::unusualRepeat, InsightKind::duplicate, InsightKind::recurring};
    return kinds;
}

QString rawValue(InsightKind kind)
{
    switch (kind) {
    case InsightKind::priceChange:
        return QStringLiteral("priceChange");
    case InsightKind::unusualRepeat:
        return QStringLiteral("unusualRepeat");
    case InsightKind::duplicate:
        return QStringLiteral("duplicate");
    case InsightKind::recurring:
        return QStringLiteral("recurring");
    }
    return {};
}

std::optional<InsightKind> fromRaw(const QString& raw)
{
    for (InsightKind kind : all()) {
        // The comparison is case-sensitive, so "Duplicate" matches no kind.
        if (rawValue(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

} // namespace vesmor::InsightKinds
