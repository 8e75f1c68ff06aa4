/*
 * Turns each graph span into its title and its first day, and a title back into its span. The list
 * in all() drives fromTitle(), which compares the text with what title() gives, so a span missing
 * from the list can be drawn but not recognised from its title.
 */
#include "graphs/GraphRange.h"

namespace vesmor::GraphRanges {

const QList<GraphRange>& all()
{
    static const QList<GraphRange> ranges
        = {GraphRange::threeMonths, GraphRange::sixMonths, GraphRange::ytd, GraphRange::oneYear,
            GraphRange::threeYears, GraphRange::fiveYears, GraphRange::tenYears, GraphRange::all};
    return ranges;
}

QString title(GraphRange range)
{
    switch (range) {
    case GraphRange::threeMonths:
        return QStringLiteral("3M");
    case GraphRange::sixMonths:
        return QStringLiteral("6M");
    case GraphRange::ytd:
        return QStringLiteral("YTD");
    case GraphRange::oneYear:
        return QStringLiteral("1Y");
    case GraphRange::threeYears:
        return QStringLiteral("3Y");
    case GraphRange::fiveYears:
        return QStringLiteral("5Y");
    case GraphRange::tenYears:
        return QStringLiteral("10Y");
    case GraphRange::all:
        return QStringLiteral("All");
    }
    // Reached only by a value outside the enum; the empty text equals none of the titles above.
    return {};
}

std::optional<GraphRange> fromTitle(const QString& text)
{
    for (GraphRange range : all()) {
        if (title(range) == text)
            return range;
    }
    return std::nullopt;
}

std::optional<QDate> start(GraphRange range, const QDate& today)
{
    switch (range) {
    case GraphRange::threeMonths:
        return today.addMonths(-3);
    case GraphRange::sixMonths:
        return today.addMonths(-6);
    case GraphRange::ytd:
        // On 1 January this is `today` itself, a range of a single day.
        return QDate(today.year(), 1, 1);
    case GraphRange::oneYear:
        // Whole years step back the same way: 29 February 2024 less one year is 28 February 2023.
        return today.addYears(-1);
    case GraphRange::threeYears:
        return today.addYears(-3);
    case GraphRange::fiveYears:
        return today.addYears(-5);
    case GraphRange::tenYears:
        return today.addYears(-10);
    case GraphRange::all:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace vesmor::GraphRanges
