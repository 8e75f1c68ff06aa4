/*
 * Shows a cleared mark and turns a click into the next one. The click handler asks toggled() for
 * the new mark, stores it through setCleared(), then emits clearedEdited, so a listener that reads
 * cleared() already gets the new value. Calling setCleared() directly emits nothing, so a host can
 * load a value without an echo.
 */
#include "editor/ClearedButton.h"

#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"

#include <QPainter>

namespace vesmor {

namespace {
constexpr int markSide = 16;
} // namespace

ClearedButton::ClearedButton(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setToolTip(QStringLiteral("Click to mark cleared. Reconciled items change status in Edit Details."));
    // Tab reaches the button but a click does not move the focus to it, so typing goes on where it
    // was.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QToolButton::clicked, this, [this] {
        const QString next = toggled(cleared_);
        // "X" comes back from toggled() unchanged, so a click on a reconciled item ends here
        // without a signal.
        if (next == cleared_)
            return;
        setCleared(next);
        Q_EMIT clearedEdited(next);
    });
    onThemeRestyle(this, [this](const Theme&) { update(); });
    setCleared(QString());
}

QString ClearedButton::toggled(const QString& cleared)
{
    if (cleared.isEmpty())
        return QStringLiteral("*");
    if (cleared == u"*")
        return QString();
    return cleared;
}

void ClearedButton::setCleared(const QString& cleared)
{
    cleared_ = cleared;
    if (cleared_ == u"X")
        setAccessibleName(QStringLiteral("Reconciled"));
    else if (cleared_ == u"*")
        setAccessibleName(QStringLiteral("Cleared"));
    else
        setAccessibleName(QStringLiteral("Not cleared"));
    update();
}

QSize ClearedButton::sizeHint() const
{
    return QSize(markSide + 8, markSide + 8);
}

// QToolButton's own painting is not called, so the focus ring has to be drawn here too. A mark
// other than "X" or "*" shows as the open circle.
void ClearedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme theme = ThemeStore::shared().effective();
    QString glyph = QStringLiteral("circle");
    QColor color = ThemePaint::secondaryText(Theme(), palette());
    if (cleared_ == u"X") {
        glyph = QStringLiteral("arrow.right.circle.fill");
        color = ThemePaint::info(theme);
    } else if (cleared_ == u"*") {
        glyph = QStringLiteral("checkmark.circle.fill");
        color = ThemePaint::positive(theme);
    }
    if (hasFocus()) {
        QColor ring = ThemePaint::accent(theme, palette());
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }
    const QRectF mark((width() - markSide) / 2.0, (height() - markSide) / 2.0, markSide, markSide);
    Glyphs::paint(painter, mark, glyph, color);
}

} // namespace vesmor
