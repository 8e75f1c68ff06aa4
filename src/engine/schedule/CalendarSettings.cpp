/*
 * Reads and writes the calendar's three switches and its filter straight through AppSettings, with
 * no copy held here, so a change is seen by the next call. The filter travels as JSON text:
 * saveConfig writes it, filterJSON returns it raw, and config parses it back into a ReportConfig.
 */
#include "schedule/CalendarSettings.h"

#include "prefs/AppSettings.h"
#include "prefs/PreferenceKeys.h"

namespace vesmor::CalendarSettings {

namespace {

const QString transactionsKey = QStringLiteral("calendarShowTransactions");
const QString balancesKey = QStringLiteral("calendarShowBalances");
const QString investmentsKey = QStringLiteral("calendarShowInvestments");
// Bound by reference, so nothing is copied during static initialization, when a constant of
// another source file may not be constructed yet.
const QString& filterKey = PreferenceKeys::calendarFilter;

} // namespace

bool showTransactions()
{
    // Only a missing value falls back to true; a stored false stays false.
    return AppSettings::boolValue(transactionsKey).value_or(true);
}

bool showBalances()
{
    return AppSettings::boolValue(balancesKey).value_or(true);
}

bool showInvestments()
{
    return AppSettings::boolValue(investmentsKey).value_or(true);
}

void setShowTransactions(bool on)
{
    AppSettings::setValue(transactionsKey, on);
}

void setShowBalances(bool on)
{
    AppSettings::setValue(balancesKey, on);
}

void setShowInvestments(bool on)
{
    AppSettings::setValue(investmentsKey, on);
}

QString filterJSON()
{
    return AppSettings::textValue(filterKey).value_or(QString());
}

ReportConfig config()
{
    const QString text = filterJSON();
    if (!text.isEmpty()) {
        // A text that doesn't parse falls through to the same default as an empty one.
        if (std::optional<ReportConfig> stored = ReportConfig::fromJson(text.toUtf8()))
            return *stored;
    }
    return ReportConfig::forType(ReportType::thisMonth);
}

void saveConfig(const ReportConfig& config)
{
    AppSettings::setValue(filterKey, QString::fromUtf8(config.toJson(false)));
}

bool isFiltered(const ReportConfig& config)
{
    return config.accountIDs.has_value() || config.includeHidden || !config.categories.isEmpty()
        || !config.tags.isEmpty() || !config.payees.isEmpty();
}

} // namespace vesmor::CalendarSettings
