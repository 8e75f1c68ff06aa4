#include "widgets/BarButton.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Typography.h"

#include <QEvent>
#include <QPainter>

namespace vesmor {

namespace {

constexpr int pictureSide = 26;
constexpr int gap = 1;
constexpr int padding = 4;

} // namespace

BarButton::BarButton(BarIcon icon, const QString& title, int minimumWidth, int lines, QWidget* parent)
    : QAbstractButton(parent)
    , icon_(icon)
    , minimumWidth_(minimumWidth)
    , lines_(lines)
{
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont BarButton::captionFont() const
{
    return styledFont(font(), TextStyle::caption2);
}

QStringList BarButton::captionLines() const
{
    // Breaks the caption at its last space that leaves each line within the label when it
    // would be wider than the label otherwise.
    const QFontMetrics metrics(captionFont());
    const QString caption = text();
    if (lines_ < 2 || metrics.horizontalAdvance(caption) <= minimumWidth_)
        return {caption};
    const QStringList words = caption.split(QLatin1Char(' '));
    QString first;
    int split = 1;
    for (int i = 1; i < words.size(); ++i) {
        const QString head = words.mid(0, i).join(QLatin1Char(' '));
        if (metrics.horizontalAdvance(head) > minimumWidth_ && !first.isEmpty())
            break;
        first = head;
        split = i;
    }
    return {first, words.mid(split).join(QLatin1Char(' '))};
}

QSize BarButton::sizeHint() const
{
    const QFontMetrics metrics(captionFont());
    int width = minimumWidth_;
    const QStringList lines = captionLines();
    for (const QString& line : lines)
        width = qMax(width, metrics.horizontalAdvance(line) + 4);
    const int height = padding + pictureSide + gap + metrics.height() * int(lines.size()) + padding;
    return QSize(width + 2 * padding, height);
}

void BarButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void BarButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void BarButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

void BarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF plate = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    if (isChecked()) {
        QColor accent = ThemePaint::accent(ThemeStore::shared().effective(), palette());
        accent.setAlphaF(0.25f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawRoundedRect(plate, 6, 6);
    } else if (isEnabled() && (hovered_ || isDown())) {
        QColor wash = ink;
        wash.setAlphaF(isDown() ? 0.16f : 0.08f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawRoundedRect(plate, 6, 6);
    }
    if (ThemePaint::showsFocus(this))
        ThemePaint::drawFocusRing(painter, QRectF(rect()), palette());
    const QImage& picture = BarIcons::image(icon_);
    const QRectF frame((width() - pictureSide) / 2.0, padding, pictureSide, pictureSide);
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    if (!picture.isNull())
        painter.drawImage(frame, picture);
    painter.setOpacity(1.0);
    painter.setFont(captionFont());
    painter.setPen(ink);
    const QFontMetrics metrics(captionFont());
    int top = padding + pictureSide + gap;
    for (const QString& line : captionLines()) {
        painter.drawText(QRect(0, top, width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop, line);
        top += metrics.height();
    }
}

} // namespace vesmor
