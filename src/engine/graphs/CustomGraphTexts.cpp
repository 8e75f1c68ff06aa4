/*
 * Builds short texts and figures from a graph's settings and its totals in cents. subtitle and
 * rowText join their parts with one shared separator. The measure and the period are compared as
 * plain strings, and a value that matches nothing falls back to a default instead of failing.
 */
#include "graphs/CustomGraphTexts.h"

#include "graphs/CustomGraph.h"
#include "reports/ReportConfig.h"

#include <QStringList>

namespace vesmor::CustomGraphs {

namespace {

const QString separator = QStringLiteral(" \u00b7 ");

QString measureLabel(const QString& measure)
{
    if (measure == QLatin1String("income"))
        return QStringLiteral("Income");
    if (measure == QLatin1String("net"))
        return QStringLiteral("Net");
    if (measure == QLatin1String("both"))
        return QStringLiteral("Income and Expenses");
    // Also the label for an empty or unknown measure.
    return QStringLiteral("Expenses");
}

} // namespace

QString subtitle(const ReportConfig& config)
{
    QStringList parts {config.rangeText()};
    parts << (config.accountIDs ? QString::number(config.accountIDs->size()) + QStringLiteral(" accounts")
                                : QStringLiteral("all accounts"));
    if (!config.categories.isEmpty())
        parts << QString::number(config.categories.size()) + QStringLiteral(" categories");
    if (!config.tags.isEmpty())
        parts << QString::number(config.tags.size()) + QStringLiteral(" tags");
    if (!config.payees.isEmpty())
        parts << QString::number(config.payees.size()) + QStringLiteral(" payees");
    return parts.join(separator);
}

QString rowText(const CustomGraph& graph)
{
    return measureLabel(graph.measure) + separator + graph.config.rangeText();
}

QString perPeriodHeading(const CustomGraph& graph)
{
    return graph.period == QLatin1String("year") ? QStringLiteral("Per year") : QStringLiteral("Per month");
}

qint64 perPeriod(qint64 cents, int periodCount)
{
    // The test also keeps a count of zero from dividing; -1000 cents over 3 periods give -333.
    return periodCount < 2 ? cents : cents / periodCount;
}

QString shareText(qint64 cents, qint64 grandTotal, bool incomeAndExpenses)
{
    if (incomeAndExpenses || grandTotal == 0)
        return {};
    // Converted before dividing, as whole numbers would turn 1 / 3 into 0. Two negative amounts
    // give a positive share: -2500 of -10000 reads "25%".
    return QString::asprintf("%.0f%%", double(cents) / double(grandTotal) * 100.0);
}

bool isIncomeAndExpenses(const CustomGraph& graph)
{
    return graph.measure == QLatin1String("both");
}

} // namespace vesmor::CustomGraphs
