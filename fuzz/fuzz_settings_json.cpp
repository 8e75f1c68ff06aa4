// The preferences file: any bytes in it read as preferences (or none), and every typed read of a
// key answers without a fault.
#include "FuzzSupport.h"

#include "prefs/AppSettings.h"

using namespace vesmor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = fuzz::scratchFile(QStringLiteral("Vesmor.json"), fuzz::input(data, size));
    AppSettings::useFile(file);
    for (const QString& key :
        {QStringLiteral("backupsKept"), QStringLiteral("recentDataFiles"), QStringLiteral("currencyCode"),
            QStringLiteral("smartCategories"), QStringLiteral("customThemes")}) {
        AppSettings::value(key);
        AppSettings::intValue(key);
        AppSettings::boolValue(key);
        AppSettings::textValue(key);
        AppSettings::textList(key);
    }
    AppSettings::backupsKept();
    AppSettings::displayKey();
    AppSettings::useFile(QString());
    return 0;
}
