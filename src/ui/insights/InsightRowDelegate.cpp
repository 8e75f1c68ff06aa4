/*
 * Adapts the shared ideas delegate to insights: it chooses each row's buttons from the insight's
 * transactions and kind, draws the kind's glyph, and tints one flashed row. The button keys are
 * what the page's click handler tells apart. The flash is only stored here; whoever sets it has to
 * repaint the list.
 */
#include "insights/InsightRowDelegate.h"

#include "insights/InsightKindStyle.h"
#include "schedule/IdeasListModel.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"

#include <QAbstractItemView>
#include <QPainter>

namespace vesmor {

// An insight with no transaction IDs gets no show button, so a recurring one then offers "Add
// Schedule…" and "Ignore".
QList<ButtonRowDelegate::Button> InsightRowDelegate::buttons(const QModelIndex& index) const
{
    QList<Button> all;
    if (!holdsRow(index))
        return all;
    const Insight& insight = model().idea(index.row());
    if (insight.txnIDs.size() == 1)
        all.append({showKey, QStringLiteral("Show Transaction"), {}, {}, true});
    // The page opens ID 0 for the newer and ID 1 for the earlier, so the list must run from newest
    // to oldest. A third ID gets no button.
    if (insight.txnIDs.size() >= 2) {
        all.append({newerKey, QStringLiteral("Show Newer"), {}, {}, true});
        all.append({earlierKey, QStringLiteral("Show Earlier"), {}, {}, true});
    }
    if (insight.kind == InsightKind::recurring)
        all.append({addKey, QStringLiteral("Add Schedule…"), {}, {}, true});
    all.append({ignoreKey, QStringLiteral("Ignore"), {},
        QStringLiteral("Hide this insight. Show Ignored brings them all back."), true});
    return all;
}

void InsightRowDelegate::paintBackground(QPainter* painter, const QRect& row, const Insight& insight) const
{
    // The empty test comes first so that having no flash can't match an insight whose ID is empty.
    if (flash_.isEmpty() || insight.id != flash_)
        return;
    QColor tint = ThemePaint::accent(ThemeStore::shared().effective(), view()->palette());
    tint.setAlphaF(0.18f);
    painter->fillRect(row, tint);
}

void InsightRowDelegate::paintPicture(QPainter* painter, const QRectF& place, const Insight& insight) const
{
    Glyphs::paint(*painter, place, InsightKindStyles::of(insight.kind).glyph,
        InsightKindStyles::color(insight.kind, view()->palette()));
}

} // namespace vesmor
