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

int wholeWidth(int name)
{
    return padX + dotSize + gap + name + padX;
}

int pillHeight(const QFontMetrics& metrics)
{
    return std::max(metrics.height(), dotSize) + 2 * padY;
}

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
    return {wholeWidth(metrics.horizontalAdvance(text)), pillHeight(metrics)};
}

namespace {

// Where the name starts after the capsule's left edge, and how much of the width the name has.
struct PillSpacing {
    int padding;
    int gap;
};

// `name` is the width of the whole name: measured once per pill, as pills are painted on every
// row of a list.
PillSpacing spacingFor(int name, int width)
{
    // The name goes whole before the padding is kept: a column narrow enough to cut the name
    // gets a slimmer capsule first.
    if (wholeWidth(name) <= width)
        return {padX, gap};
    return {tightPadX, tightGap};
}

int textRoom(const PillSpacing& spacing, int width)
{
    return std::max(0, width - 2 * spacing.padding - dotSize - spacing.gap);
}

QString fittedName(const QFontMetrics& metrics, const QString& text, int name, int room)
{
    return name <= room ? text : metrics.elidedText(text, Qt::ElideRight, room);
}

} // namespace

QString CategoryPill::shownText(const QFontMetrics& metrics, const QString& text, int width)
{
    const int name = metrics.horizontalAdvance(text);
    return fittedName(metrics, text, name, textRoom(spacingFor(name, width), width));
}

void CategoryPill::paint(
    QPainter& painter, const QRect& rect, const QString& text, const QString& key, const QColor& textColor)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int name = metrics.horizontalAdvance(text);
    const int width = std::min(wholeWidth(name), rect.width());
    const int height = std::min(pillHeight(metrics), rect.height());
    const PillSpacing spacing = spacingFor(name, width);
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
    const int room = textRoom(spacing, width);
    const QRect textRect(textLeft, int(capsule.top()), room, int(capsule.height()));
    painter.setPen(textColor);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, fittedName(metrics, text, name, room));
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
