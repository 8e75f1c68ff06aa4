#include "reports/ReportNames.h"

#include <QLocale>

namespace vesmor::ReportNames {

const QCollator& collator()
{
    static const QCollator names = [] {
        // The C locale collates by code point and would not fold case.
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator collator {locale};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        return collator;
    }();
    return names;
}

} // namespace vesmor::ReportNames
