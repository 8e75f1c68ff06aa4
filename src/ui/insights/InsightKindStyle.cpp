/*
 * Holds the wording, glyph name and colour rule for each kind of insight, so that chips, section
 * headings and row pictures agree. Text and glyphs sit in one static table, which of() searches;
 * colours are worked out at each call because they depend on the current theme and palette.
 */
#include "insights/InsightKindStyle.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QPalette>

namespace vesmor::InsightKindStyles {

const QList<InsightKindStyle>& sections()
{
    // Built on the first call and kept until the program ends, so references to its entries can be
    // held. The page creates its chips and sections in this order.
    static const QList<InsightKindStyle> styles {
        {InsightKind::duplicate, QStringLiteral("Possible duplicates"),
            QStringLiteral("The same payee and amount entered twice within a few days."),
            QStringLiteral("Duplicates"), QStringLiteral("doc.on.doc")},
        {InsightKind::priceChange, QStringLiteral("Price changes"),
            QStringLiteral("A regular payment or deposit whose amount just changed."),
            QStringLiteral("Price changes"), QStringLiteral("arrow.up.arrow.down.circle")},
        {InsightKind::unusualRepeat, QStringLiteral("Unusual repeats"),
            QStringLiteral("A regular payee that turned up much sooner than it usually does."),
            QStringLiteral("Unusual repeats"), QStringLiteral("exclamationmark.circle")},
        {InsightKind::recurring, QStringLiteral("Repeating payments you could schedule"),
            QStringLiteral("Payees that come on a steady cadence but have no scheduled transaction yet."),
            QStringLiteral("To schedule"), QStringLiteral("calendar.badge.clock")},
    };
    return styles;
}

// A kind without an entry gets the last one, the payments to schedule, so the table must not be
// empty.
const InsightKindStyle& of(InsightKind kind)
{
    for (const InsightKindStyle& style : sections()) {
        if (style.kind == kind)
            return style;
    }
    return sections().constLast();
}

QColor color(InsightKind kind, const QPalette& palette)
{
    const Theme theme = ThemeStore::shared().effective();
    switch (kind) {
    case InsightKind::priceChange:
        return ThemePaint::info(theme);
    case InsightKind::unusualRepeat:
    case InsightKind::duplicate:
        return ThemePaint::warning(theme);
    // Leaves the switch for the accent colour below, which also serves a value outside the
    // enumeration.
    case InsightKind::recurring:
        break;
    }
    return ThemePaint::accent(theme, palette);
}

} // namespace vesmor::InsightKindStyles
