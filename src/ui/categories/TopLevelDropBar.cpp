/*
 * Draws a dashed bar that accepts a dragged category and hands its name to a callback. Entering
 * with text switches the highlight on, and leaving or dropping switches it off. The callback
 * decides whether the drop counts: its result becomes the accepted or ignored state of the event.
 */
#include "categories/TopLevelDropBar.h"

#include "categories/CategoryList.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace vesmor {

namespace {

// Measured, painted and used as the accessible name, so the size hint follows any change of
// wording.
const QString kText = QStringLiteral("Drop here to make a top-level category");
const QString kGlyph = QStringLiteral("arrow.up.left.and.arrow.down.right");
constexpr int kGlyphSize = 12;

} // namespace

// The callback must not be empty, since dropEvent calls it without a test.
TopLevelDropBar::TopLevelDropBar(OnDrop onDrop, QWidget* parent)
    : QWidget(parent)
    , onDrop_(std::move(onDrop))
{
    setObjectName(QStringLiteral("topLevelBar"));
    setAcceptDrops(true);
    setAccessibleName(kText);
    setFont(styledFont(font(), TextStyle::caption));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TopLevelDropBar::sizeHint() const
{
    // Room for the glyph is always reserved. A 200 px text gives 236, of which text, glyph and gap
    // take 218, leaving 9 px on each side.
    return {QFontMetrics(font()).horizontalAdvance(kText) + kGlyphSize + 24, fontMetrics().height() + 10};
}

void TopLevelDropBar::setTargeted(bool targeted)
{
    targeted_ = targeted;
    update();
}

void TopLevelDropBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme theme = ThemeStore::shared().effective();
    // The half-pixel inset centres the 1 px outline on whole pixels and keeps it inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, 4, 4);
    if (targeted_) {
        QColor fill = ThemePaint::accent(theme, palette());
        fill.setAlphaF(0.35f);
        painter.fillPath(outline, fill);
    }
    QColor dash = palette().color(QPalette::PlaceholderText);
    dash.setAlphaF(0.5f);
    QPen pen(dash, 1);
    pen.setDashPattern({4, 4});
    painter.setPen(pen);
    painter.drawPath(outline);

    const QColor ink
        = targeted_ ? palette().color(QPalette::WindowText) : ThemePaint::secondaryText(theme, palette());
    const int textWidth = fontMetrics().horizontalAdvance(kText);
    const bool glyph = Glyphs::has(kGlyph);
    const int total = textWidth + (glyph ? kGlyphSize + 6 : 0);
    // Centres glyph and text as one block: at width 300 with a 200 px text, the block starts at 41
    // and the text at 59.
    int x = (width() - total) / 2;
    if (glyph) {
        Glyphs::paint(painter, QRectF(x, (height() - kGlyphSize) / 2.0, kGlyphSize, kGlyphSize), kGlyph, ink);
        x += kGlyphSize + 6;
    }
    painter.setPen(ink);
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, kText);
}

void TopLevelDropBar::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the presence of text is tested here; the name itself is read at the drop.
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setTargeted(true);
}

void TopLevelDropBar::dragLeaveEvent(QDragLeaveEvent*)
{
    setTargeted(false);
}

void TopLevelDropBar::dropEvent(QDropEvent* event)
{
    // Cleared before the outcome is known, because a drop is not followed by a leave event.
    setTargeted(false);
    const std::optional<QString> dropped = droppedName(event->mimeData());
    // The callback runs only when a name was found; a missing name and a refusal both leave the
    // event ignored.
    if (!dropped || !onDrop_(*dropped)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace vesmor
