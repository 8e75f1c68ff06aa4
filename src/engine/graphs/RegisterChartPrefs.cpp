/*
 * Reads and writes the chart strip's settings through AppSettings, a getter and a setter for each
 * key. No value is cached here, so every getter asks AppSettings again and supplies its default
 * when that has none.
 */
#include "graphs/RegisterChartPrefs.h"

#include "prefs/AppSettings.h"

namespace vesmor::RegisterChartPrefs {

const QString visibleKey = QStringLiteral("registerChartVisible");
const QString kindKey = QStringLiteral("registerChartKind");
const QString periodKey = QStringLiteral("registerChartPeriod");

bool visible()
{
    return AppSettings::boolValue(visibleKey).value_or(true);
}

void setVisible(bool visible)
{
    AppSettings::setValue(visibleKey, visible);
}

QString kind()
{
    return AppSettings::textValue(kindKey).value_or(QStringLiteral("trend"));
}

void setKind(const QString& kind)
{
    AppSettings::setValue(kindKey, kind);
}

QString period()
{
    return AppSettings::textValue(periodKey).value_or(QStringLiteral("This Month"));
}

void setPeriod(const QString& period)
{
    AppSettings::setValue(periodKey, period);
}

bool isOwnKey(const QString& key)
{
    // A further preference of the strip has to be added here too, or its changes would not be
    // recognised.
    return key == visibleKey || key == kindKey || key == periodKey;
}

} // namespace vesmor::RegisterChartPrefs
