#include "themes/CategoryPill.h"

#include "themes/CategoryPillColor.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QPainter>
#include <QPainterPath>

namespace vesmor {

namespace {

constexpr int dotSize = 7;
constexpr int gap = 5;
constexpr int padX = 8;
// The padding and the gap after the dot in a column too narrow for the name with the others.
constexpr int tightPadX = 3;
constexpr int tightGap = 2;
constexpr int padY = 2;
constexpr double washOpacity = 0.16;

} // namespace

CategoryPill::CategoryPill(const QString& text, const QString& key, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setCategory(text, key);
}

void CategoryPill::setCategory(const QString& text, const QString& key)
{
    text_ = text;
    key_ = key;
    // One element for assistive technology, read as its text.
    setAccessibleName(text);
    updateGeometry();
    update();
}

QColor CategoryPill::color(const QString& key)
{
    return ThemePaint::color(CategoryPillColor::of(key, ThemeStore::shared().effective()));
}

QSize CategoryPill::sizeFor(const QFontMetrics& metrics, const QString& text)
{
    const int height = std::max(metrics.height(), dotSize) + 2 * padY;
    return {padX + dotSize + gap + metrics.horizontalAdvance(text) + padX, height};
}

namespace {

// Where the name starts after the capsule's left edge, and how much of the width the name has.
struct PillSpacing {
    int padding;
    int gap;
};

PillSpacing spacingFor(const QFontMetrics& metrics, const QString& text, int width)
{
    // The name goes whole before the padding is kept: a column narrow enough to cut the name
    // gets a slimmer capsule first.
    const int name = metrics.horizontalAdvance(text);
    if (padX + dotSize + gap + name + padX <= width)
        return {padX, gap};
    return {tightPadX, tightGap};
}

int textRoom(const PillSpacing& spacing, int width)
{
    return std::max(0, width - 2 * spacing.padding - dotSize - spacing.gap);
}

} // namespace

QString CategoryPill::shownText(const QFontMetrics& metrics, const QString& text, int width)
{
    const int room = textRoom(spacingFor(metrics, text, width), width);
    return metrics.horizontalAdvance(text) <= room ? text : metrics.elidedText(text, Qt::ElideRight, room);
}

void CategoryPill::paint(
    QPainter& painter, const QRect& rect, const QString& text, const QString& key, const QColor& textColor)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const QSize wanted = sizeFor(metrics, text);
    const int width = std::min(wanted.width(), rect.width());
    const int height = std::min(wanted.height(), rect.height());
    const PillSpacing spacing = spacingFor(metrics, text, width);
    const QRectF capsule(rect.left(), rect.top() + (rect.height() - height) / 2.0, width, height);
    const QColor pill = color(key);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    QColor wash = pill;
    wash.setAlphaF(float(washOpacity));
    painter.fillPath(path, wash);

    const QRectF dot(capsule.left() + spacing.padding, capsule.center().y() - dotSize / 2.0, dotSize, dotSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pill);
    painter.drawEllipse(dot);

    const int textLeft = int(capsule.left()) + spacing.padding + dotSize + spacing.gap;
    const QRect textRect(textLeft, int(capsule.top()), textRoom(spacing, width), int(capsule.height()));
    painter.setPen(textColor);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shownText(metrics, text, width));
    painter.restore();
}

QSize CategoryPill::sizeHint() const
{
    return sizeFor(fontMetrics(), text_);
}

QSize CategoryPill::minimumSizeHint() const
{
    return sizeFor(fontMetrics(), QString());
}

void CategoryPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), text_, key_, palette().color(QPalette::WindowText));
}

} // namespace vesmor
