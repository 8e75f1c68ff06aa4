/*
 * Draws a toolbar button as a picture or line glyph over a caption of one or two lines, or as the
 * picture alone when compact. The size and the painting both build on captionFont() and
 * captionLines(), so the room asked for matches what is drawn. Setters that alter the size call
 * updateGeometry() for the layout as well as update() for the repaint. Hover is tracked by the
 * enter and leave events and read back when painting.
 */
#include "widgets/BarButton.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QEvent>
#include <QHash>
#include <QPainter>

namespace vesmor {

namespace {

constexpr int gap = 1;
constexpr int padding = 4;

// The picture with a fifth of its colour, for a disabled button.
QImage desaturated(const QImage& picture)
{
    // Keyed by the image's cacheKey(), which stays the same while the image is unchanged. BarIcons
    // keeps its pictures for the life of the process, so their keys hold and the work is done once
    // per picture.
    static QHash<qint64, QImage> cache;
    const auto cached = cache.constFind(picture.cacheKey());
    if (cached != cache.constEnd())
        return *cached;
    // The format is not premultiplied, so the colour channels can be mixed without regard to
    // alpha. Writing through scanLine() detaches the copy and leaves the source picture alone.
    QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            const int luma = qGray(pixel);
            // A channel of 240 with luma 100 becomes 100 + 140 / 5 = 128. The result lies between
            // luma and the channel, so it stays within 0 to 255.
            const auto mix = [&](int channel) { return luma + (channel - luma) / 5; };
            line[x] = qRgba(mix(qRed(pixel)), mix(qGreen(pixel)), mix(qBlue(pixel)), qAlpha(pixel));
        }
    }
    cache.insert(picture.cacheKey(), grey);
    return grey;
}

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

// The icon handed on is not painted as long as glyph_ holds text, since paintEvent() tests the
// glyph first.
BarButton::BarButton(const QString& glyph, const QString& title, int minimumWidth, QWidget* parent)
    : BarButton(BarIcon::edit, title, minimumWidth, 1, parent)
{
    glyph_ = glyph;
}

void BarButton::setLook(const Look& look)
{
    look_ = look;
    updateGeometry();
    update();
}

QFont BarButton::captionFont() const
{
    return styledFont(font(), look_.caption);
}

QStringList BarButton::captionLines() const
{
    // Breaks the caption at its last space that leaves each line within the label when it
    // would be wider than the label otherwise.
    const QFontMetrics metrics(captionFont());
    const QString caption = text();
    // A caption that fits minimumWidth_ stays on one line even when two are allowed.
    if (lines_ < 2 || metrics.horizontalAdvance(caption) <= minimumWidth_)
        return {caption};
    const QStringList words = caption.split(QLatin1Char(' '));
    QString first;
    int split = 1;
    for (int i = 1; i < words.size(); ++i) {
        const QString head = words.mid(0, i).join(QLatin1Char(' '));
        // The first word is accepted even when it is too wide, because `first` is still empty
        // then. With "Hide Zero Balances" and room for "Hide Zero", the third word goes to the
        // second line.
        if (metrics.horizontalAdvance(head) > minimumWidth_ && !first.isEmpty())
            break;
        first = head;
        split = i;
    }
    // The second line takes all the remaining words, however wide; labelledSize() widens the
    // button to suit.
    return {first, words.mid(split).join(QLatin1Char(' '))};
}

void BarButton::setCompact(bool compact)
{
    if (compact == compact_)
        return;
    compact_ = compact;
    updateGeometry();
    update();
}

QSize BarButton::sizeHint() const
{
    return compact_ ? compactSize() : labelledSize();
}

QSize BarButton::compactSize() const
{
    // As tall as the labelled button, so that the bar keeps its height when it changes form.
    return QSize(look_.pictureSide + 4 + 2 * padding, labelledSize().height());
}

QSize BarButton::labelledSize() const
{
    const QFontMetrics metrics(captionFont());
    int width = minimumWidth_;
    const QStringList lines = captionLines();
    for (const QString& line : lines)
        width = qMax(width, metrics.horizontalAdvance(line) + 4);
    const int height = padding + look_.pictureSide + gap + metrics.height() * int(lines.size()) + padding;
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
    // The caption's font is derived from the widget's font, so a font change alters the size hint
    // too.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

void BarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Inset by one pixel so that the smoothed edge of the plate is not cut at the widget's border.
    const QRectF plate = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    // The checked plate takes precedence over the hover and pressed wash, and it shows on a
    // disabled button too.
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
    const int side = look_.pictureSide;
    // Without its caption the picture stands in the middle of the bar's height.
    const double pictureTop = compact_ ? (height() - side) / 2.0 : padding;
    const QRectF frame((width() - side) / 2.0, pictureTop, side, side);
    if (!glyph_.isEmpty()) {
        // A line picture is drawn smaller than a colour one, in the caption's colour.
        const double glyphSide = side * 0.65;
        // With a side of 26 the glyph is 16.9 wide, so the frame shrinks by 4.55 on each edge and
        // stays centred.
        Glyphs::paint(painter,
            frame.adjusted((side - glyphSide) / 2, (side - glyphSide) / 2, -(side - glyphSide) / 2,
                -(side - glyphSide) / 2),
            glyph_, ink);
    } else {
        const QImage& picture = BarIcons::image(icon_);
        // Fading and greying are independent: a disabled button gets its look's opacity, and the
        // grey copy as well if the look asks for it. The opacity goes back to 1 so the caption is
        // not faded too.
        painter.setOpacity(isEnabled() ? 1.0 : look_.disabledOpacity);
        if (!picture.isNull())
            painter.drawImage(
                frame, isEnabled() || !look_.desaturateDisabled ? picture : desaturated(picture));
        painter.setOpacity(1.0);
    }
    if (compact_)
        return;
    painter.setFont(captionFont());
    painter.setPen(ink);
    const QFontMetrics metrics(captionFont());
    // Starts where labelledSize() puts the caption, so the two sums must change together.
    int top = padding + look_.pictureSide + gap;
    for (const QString& line : captionLines()) {
        painter.drawText(QRect(0, top, width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop, line);
        top += metrics.height();
    }
}

} // namespace vesmor
