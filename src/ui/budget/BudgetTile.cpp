/*
 * Builds and paints a rounded summary tile tinted with the tone of its figures. The constructor
 * lays out the icon beside a column of title, value, detail and bar. setFigures stores the figures
 * and fills in the texts, then restyle derives the colours from the stored tone and the current
 * palette; a theme change runs restyle again. paintEvent draws the tint and border, while ground()
 * gives the matching background colour against which the captions are made readable.
 */
#include "budget/BudgetTile.h"

#include "budget/BudgetBar.h"
#include "budget/BudgetPaint.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemePalettes.h"
#include "themes/ThemedText.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// Shared by paintEvent and ground(), so that the contrast of the captions is judged against the
// tint really painted.
constexpr double fillOpacity = 0.12;

} // namespace

BudgetTile::BudgetTile(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("budgetTile"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    icon_ = new QLabel(this);
    icon_->setFixedWidth(32);
    icon_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    row->addWidget(icon_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    title_ = new QLabel(this);
    setTextStyle(title_, TextStyle::callout);
    value_ = new QLabel(this);
    QFont valueFont = styledFont(value_->font(), TextStyle::title2);
    valueFont.setBold(true);
    value_->setFont(valueFont);
    detail_ = new QLabel(this);
    setTextStyle(detail_, TextStyle::caption);
    bar_ = new BudgetBar(this);
    bar_->hide();
    // The casts give the list a single element type, which the loop needs to deduce it from
    // different widget classes.
    for (QWidget* line : {static_cast<QWidget*>(title_), static_cast<QWidget*>(value_),
             static_cast<QWidget*>(detail_), static_cast<QWidget*>(bar_)})
        column->addWidget(line);
    row->addLayout(column, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    onThemeRestyle(this, [this](const Theme&) { restyle(); });
}

void BudgetTile::setFigures(const BudgetTileFigures& figures)
{
    // Stored before restyle() runs, as that reads tone, icon and progress from figures_.
    figures_ = figures;
    title_->setText(figures.title);
    value_->setText(figures.value);
    detail_->setText(figures.detail);
    bar_->setVisible(figures.progress.has_value());
    setAccessibleName(QStringList {figures.title, figures.value, figures.detail}.join(QStringLiteral(", ")));
    restyle();
}

void BudgetTile::restyle()
{
    const QColor color = BudgetPaint::tone(figures_.tone, palette());
    const int size = QFontMetrics(styledFont(font(), TextStyle::title2)).height();
    if (!figures_.icon.isEmpty())
        icon_->setPixmap(Glyphs::pixmap(figures_.icon, color, size, devicePixelRatioF()));
    bar_->setFraction(figures_.progress.value_or(0), color);
    // The captions stand on the tile's tint, not on the window: they are made readable there.
    const QColor caption
        = ThemePaint::readable(BudgetPaint::secondaryText(palette()), ground(), ThemePaint::secondaryTextContrast);
    // The value label is left out and keeps its ordinary text colour.
    for (QLabel* label : {title_, detail_}) {
        QPalette colors = label->palette();
        colors.setColor(QPalette::WindowText, caption);
        label->setPalette(colors);
    }
    update();
}

QColor BudgetTile::captionColor() const
{
    return title_->palette().color(QPalette::Active, QPalette::WindowText);
}

QColor BudgetTile::ground() const
{
    return ThemePalettes::mix(
        palette().color(QPalette::Window), BudgetPaint::tone(figures_.tone, palette()), fillOpacity);
}

void BudgetTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = BudgetPaint::tone(figures_.tone, palette());
    // Copied while the colour is still opaque; the border then gets its own, stronger alpha.
    QColor border = fill;
    fill.setAlphaF(float(fillOpacity));
    border.setAlphaF(0.35f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // Half a pixel of inset centres the 1-wide pen inside the widget: at a width of 100 the edges
    // run at 0.5 and 99.5, so the stroke isn't cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace vesmor
