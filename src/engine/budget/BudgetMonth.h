#pragma once

#include <QByteArrayView>
#include <QHashFunctions>
#include <QString>

#include <compare>
#include <optional>

namespace vesmor {

// One calendar month as the budget counts them: year × 12 + month − 1, so that the month before
// or after is one less or one more. Its key ("2025-03") is what the budget tables store; keys
// sort as text in month order.
struct BudgetMonth {
    qint64 index = 0;

    BudgetMonth() = default;
    explicit BudgetMonth(qint64 monthIndex)
        : index(monthIndex)
    {
    }
    static BudgetMonth of(int year, int month) { return BudgetMonth(qint64(year) * 12 + month - 1); }

    // "2025-3" reads as March 2025; anything but two decimal pieces with a month of 1 to 12
    // (a full day text too) gives nothing.
    static std::optional<BudgetMonth> fromKey(const QString& key);
    // The month of a stored day text written exactly "yyyy-MM-dd"; nothing for any other text. A
    // text that gives a month sorts, as text, from its first day to its last: a reading from a
    // month's first day on meets every day that gives that month or a later one.
    static std::optional<BudgetMonth> ofDay(QByteArrayView day);
    // Today's month, by the program's clock.
    static BudgetMonth current();

    int year() const { return int(index / 12); }
    int monthNumber() const { return int(index % 12) + 1; }
    BudgetMonth next() const { return BudgetMonth(index + 1); }
    BudgetMonth previous() const { return BudgetMonth(index - 1); }
    BudgetMonth plus(qint64 months) const { return BudgetMonth(index + months); }
    // The first month of this month's calendar quarter, and January of its year.
    BudgetMonth quarterStart() const { return BudgetMonth(index - index % 3); }
    BudgetMonth yearStart() const { return BudgetMonth(index - index % 12); }

    QString key() const;
    // The first day; the exclusive end of the month in every date-range query is the next
    // month's first day.
    QString startISO() const;
    QString endISO() const { return next().startISO(); }
    QString lastDayISO() const;

    // The first day written with a date pattern in US English: "MMMM yyyy" gives "March 2025",
    // "MMM" gives "Mar".
    QString formatted(const QString& pattern) const;
    QString title() const { return formatted(QStringLiteral("MMMM yyyy")); }

    // How far through the month today is (day ÷ days in the month) for the current month;
    // nothing for any other.
    std::optional<double> elapsedFraction() const;

    friend bool operator==(const BudgetMonth&, const BudgetMonth&) = default;
    friend auto operator<=>(const BudgetMonth&, const BudgetMonth&) = default;
};

inline size_t qHash(const BudgetMonth& month, size_t seed = 0) noexcept
{
    return ::qHash(month.index, seed);
}

} // namespace vesmor
