/*
 * Converts between the month index, its text key, calendar dates and display text. Parsing gives
 * nothing for bad input, while the writing side falls back to a plain value where QDate cannot
 * represent the month.
 */
#include "budget/BudgetMonth.h"

#include "core/DateUtil.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

namespace vesmor {

std::optional<BudgetMonth> BudgetMonth::fromKey(const QString& key)
{
    // Empty pieces are dropped, so "2025--3" still reads as March 2025, while a full day has three
    // pieces and is refused.
    const QStringList pieces = key.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    bool yearOK = false;
    bool monthOK = false;
    const qint64 year = pieces[0].toLongLong(&yearOK);
    const qint64 month = pieces[1].toLongLong(&monthOK);
    if (!yearOK || !monthOK || month < 1 || month > 12 || year < 0)
        return std::nullopt;
    // March 2025 becomes 2025 × 12 + 2 = 24,302; key() divides by 12 to get 2025 and adds 1 to the
    // remainder 2.
    return BudgetMonth(year * 12 + month - 1);
}

std::optional<BudgetMonth> BudgetMonth::ofDay(QByteArrayView day)
{
    const QDate date = DateUtil::plainDay(day);
    if (!date.isValid())
        return std::nullopt;
    return BudgetMonth::of(date.year(), date.month());
}

BudgetMonth BudgetMonth::current()
{
    const QDate today = DateUtil::today();
    if (!today.isValid())
        return BudgetMonth::of(2026, 1);
    return BudgetMonth::of(today.year(), today.month());
}

QString BudgetMonth::key() const
{
    // The zero padding is what makes keys sort as text in month order.
    return QString::asprintf("%04lld-%02lld", index / 12, index % 12 + 1);
}

QString BudgetMonth::startISO() const
{
    return key() + QStringLiteral("-01");
}

QString BudgetMonth::lastDayISO() const
{
    const QDate first(year(), monthNumber(), 1);
    // QDate has no year 0, which fromKey() accepts, so the length needs a fallback.
    const int days = first.isValid() ? first.daysInMonth() : 28;
    return QString::asprintf("%04lld-%02lld-%02d", index / 12, index % 12 + 1, days);
}

QString BudgetMonth::formatted(const QString& pattern) const
{
    const QDate first(year(), monthNumber(), 1);
    if (!first.isValid())
        return key();
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(first, pattern);
}

std::optional<double> BudgetMonth::elapsedFraction() const
{
    if (*this != current())
        return std::nullopt;
    const QDate today = DateUtil::today();
    const int days = today.daysInMonth() > 0 ? today.daysInMonth() : 30;
    // Today counts as a full day: the 15th of 30 gives 0.5 and the last day 1.0.
    return double(today.day()) / double(days);
}

} // namespace vesmor
