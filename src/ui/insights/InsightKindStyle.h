#pragma once

#include "home/Insight.h"

#include <QColor>
#include <QString>

class QPalette;

namespace vesmor {

// How the Insights page shows each kind: its section, its chip and its picture.
struct InsightKindStyle {
    InsightKind kind;
    QString sectionTitle;
    QString blurb;
    QString chipLabel;
    QString glyph;
};

namespace InsightKindStyles {

// The four kinds in the order of the page's sections: duplicates, price changes, unusual
// repeats, payments to schedule.
const QList<InsightKindStyle>& sections();
const InsightKindStyle& of(InsightKind kind);
// The kind's colour in the effective theme, the system's colour where the theme sets none.
QColor color(InsightKind kind, const QPalette& palette);

} // namespace InsightKindStyles

} // namespace vesmor
