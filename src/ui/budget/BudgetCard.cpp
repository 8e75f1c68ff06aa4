/*
 * Draws a rounded panel with a tinted symbol and a title at the top, and leaves a layout below
 * them for the caller to fill through body(). The constructor builds the labels once, and
 * restyle() renders the symbol again from the stored icon name on each theme callback.
 * paintEvent() takes its colours from the palette at each paint, so none are stored.
 */
#include "budget/BudgetCard.h"

#include "budget/BudgetPaint.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemedText.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace vesmor {

BudgetCard::BudgetCard(const QString& title, const QString& icon, QWidget* parent)
    : QFrame(parent)
    , icon_(icon)
{
    setObjectName(QStringLiteral("budgetCard"));
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(6);
    glyph_ = new QLabel(this);
    heading_ = new QLabel(title, this);
    heading_->setObjectName(QStringLiteral("budgetCardTitle"));
    heading_->setAccessibleName(title);
    setTextStyle(heading_, TextStyle::headline);
    setTextRole(heading_, TextRole::accent);
    headingRow->addWidget(glyph_);
    headingRow->addWidget(heading_);
    headingRow->addStretch();
    column->addLayout(headingRow);

    body_ = new QVBoxLayout;
    body_->setSpacing(10);
    body_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(body_);
    column->addStretch();

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    onThemeRestyle(this, [this](const Theme&) { restyle(); });
    // Needs heading_ for the symbol's size and glyph_ to show it, so it follows their creation.
    restyle();
}

void BudgetCard::restyle()
{
    const int size = heading_->fontMetrics().height();
    // Colour and size are baked into the pixmap, so a new palette or font needs a new rendering.
    glyph_->setPixmap(
        Glyphs::pixmap(icon_, BudgetPaint::tone(BudgetTone::accent, palette()), size, devicePixelRatioF()));
    update();
}

void BudgetCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-unit inset keeps the outer half of the 1-wide outline from being clipped at the
    // widget's edge.
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(BudgetPaint::systemSecondary(palette(), 0.2), 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(panel, 12, 12);
}

} // namespace vesmor
