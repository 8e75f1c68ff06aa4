#pragma once

#include "reports/ReportFilters.h"

#include <QByteArray>
#include <QDate>
#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesmor {

// The nine reports of the catalogue, in catalogue order. The case name is what saved reports
// store.
enum class ReportType {
    accountsSummary,
    categorySummary,
    lastMonth,
    netWorthOverTime,
    payeeSummary,
    spendingCloud,
    spendingOverTime,
    taxSchedule,
    thisMonth,
};

inline size_t qHash(ReportType type, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(type), seed);
}

// A report, or the filter of the calendar and of a custom graph: everything a report is built
// from. Saved reports, the calendar and custom graphs keep it in its JSON form, so the keys and
// their strict reading must not change.
struct ReportConfig {
    std::optional<qint64> savedID; // the saved_reports row; nothing for built-in and unsaved ones
    ReportType type = ReportType::categorySummary;
    QString title;
    QString dateRaw; // a DateOption's raw value
    QString customFrom; // "yyyy-MM-dd"
    QString customTo;
    std::optional<QList<qint64>> accountIDs; // nothing: every account not hidden from reports
    bool includeHidden = false; // with no account list, hidden accounts count too
    QStringList categories; // empty: no category filter
    QStringList tags; // empty: no tag filter
    bool tagMatchAll = false;
    QStringList payees; // empty: no payee filter
    QString period = QStringLiteral("month"); // "month", "quarter" or "year"

    bool operator==(const ReportConfig&) const = default;

    // The built-in configuration of a report type: its catalogue title and default dates, custom
    // dates from one year ago to today, no filters.
    static ReportConfig forType(ReportType type);

    // The option `dateRaw` names, or All Dates.
    DateOption dateOption() const;
    void setDateOption(DateOption option);

    // The inclusive day bounds of the range, as of now.
    DayBounds bounds() const;
    // "1/1/24 – 12/31/24", "… – 5/15/24" or "All dates".
    QString rangeText() const;

    // A "yyyy-MM-dd" day; any other text gives today.
    static QDate parse(const QString& text);

    QJsonObject toJsonObject() const;
    // The JSON text, without "savedID" when `withSavedID` is false.
    QByteArray toJson(bool withSavedID = true) const;
    // Nothing when a required key is missing or any value has the wrong type.
    static std::optional<ReportConfig> fromJsonObject(const QJsonObject& object);
    static std::optional<ReportConfig> fromJson(const QByteArray& json);
};

} // namespace vesmor

namespace vesmor::ReportTypes {

const QList<ReportType>& all();
// The stored case name: "accountsSummary".
QString rawValue(ReportType type);
std::optional<ReportType> fromRaw(const QString& raw);
// The catalogue title, which is also a new report's title: "Accounts Summary".
QString title(ReportType type);
DateOption defaultDateOption(ReportType type);
// False for the two reports built from balances, which take only an account choice.
bool usesTransactionFilters(ReportType type);

} // namespace vesmor::ReportTypes
