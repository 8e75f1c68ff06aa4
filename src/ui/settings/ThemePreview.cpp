/*
 * Paints a fixed sample register in the colours of the theme given to setTheme(), block by block
 * from top to bottom. The height helpers are used twice: totalHeight() adds them up for the size
 * hints, and paintEvent() moves y down by the same amounts. A block whose drawing changes height
 * therefore needs the same change in its helper, or the later blocks shift and the last is cut
 * off. The heights depend on the widget's font and on whether the theme has category pills, so a
 * change of either has to reach the layout.
 */
#include "settings/ThemePreview.h"

#include "themes/ThemePaint.h"
#include "themes/ThemePalettes.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace vesmor {

namespace {

constexpr int margin = 8;
constexpr int rowPadding = 4;
constexpr int dateWidth = 80;
constexpr int barWidth = 4;
constexpr int stripHeight = 14;
constexpr int stripGap = 3;
constexpr int pillGap = 8;
constexpr int pillDot = 7;
constexpr int legendGap = 10;

// The texts are read with fromLatin1(), so they must stay within Latin-1.
struct SampleRow {
    const char* date;
    const char* payee;
    const char* amount;
    // Chooses the colour of the amount; the sign inside the amount text is not looked at.
    bool deposit;
    bool selected;
};

const SampleRow sampleRows[] = {
    {"11/01/26", "Paycheck", "+1,250.00", true, false},
    {"11/02/26", "Grocery store", "-84.19", false, true},
    {"11/03/26", "Electric company", "-120.00", false, false},
};

const char* const pillLabels[] = {"Groceries", "Utilities", "Salary"};

// Scales the alpha the colour already has instead of replacing it: a colour at 0.5 with opacity
// 0.16 ends at 0.08.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

ThemePreview::ThemePreview(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("themePreview"));
    // With a fixed vertical policy the layout gives exactly the height of sizeHint(), so changes
    // of height must be reported through updateGeometry().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ThemePreview::setTheme(const Theme& theme)
{
    // Callers may pass the same theme repeatedly; an equal one costs no repaint.
    if (theme == theme_)
        return;
    // Compared before theme_ is overwritten. The pill line is the only part of the height that
    // depends on the theme, so other edits need a repaint but no new layout.
    const bool resized = theme.categoryPills != theme_.categoryPills;
    theme_ = theme;
    setAccessibleName(QStringLiteral("Preview of the theme ") + theme_.name);
    if (resized)
        updateGeometry();
    update();
}

int ThemePreview::titleHeight() const
{
    return margin + fontMetrics().height() + margin;
}

int ThemePreview::rowHeight() const
{
    return rowPadding + fontMetrics().height() + rowPadding;
}

int ThemePreview::pillLineHeight() const
{
    const QFontMetrics caption(styledFont(font(), TextStyle::caption));
    // The pill is the caption line with 2 above and below, and 6 is the space under it: a 13 pixel
    // caption gives 23. Without pills the line takes no room at all.
    return theme_.categoryPills ? 2 + caption.height() + 2 + 6 : 0;
}

int ThemePreview::legendHeight() const
{
    const QFontMetrics caption(styledFont(font(), TextStyle::caption));
    return margin + caption.height() + 2 + margin;
}

int ThemePreview::totalHeight() const
{
    // The 3 has to match the number of entries in sampleRows. With a 16 pixel body line and a 13
    // pixel caption the sum is 32 + 72 + 23 + 31 + 14 + 8 = 180, or 157 without pills.
    return titleHeight() + 3 * rowHeight() + pillLineHeight() + legendHeight() + stripHeight + margin;
}

QSize ThemePreview::sizeHint() const
{
    return {420, totalHeight()};
}

QSize ThemePreview::minimumSizeHint() const
{
    return {320, totalHeight()};
}

void ThemePreview::changeEvent(QEvent* event)
{
    // The heights come from font metrics, so the layout has to ask for the hints again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void ThemePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The sample is drawn on the previewed theme's own grounds: its colours on the grounds of the
    // theme in use (a dark theme's pale amounts on a light card) would not read, nor tell what
    // the theme will look like.
    const QPalette colours = ThemePalettes::themed(theme_, QGuiApplication::palette());
    const QColor primary = colours.color(QPalette::WindowText);
    // The half pixel inset puts the one pixel outline, which is centred on the path, on whole
    // pixels inside the widget.
    const QRectF whole = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    // The card: the control background with a faint outline.
    QPainterPath card;
    card.addRoundedRect(whole, 8, 8);
    painter.fillPath(card, colours.color(QPalette::Base));
    painter.save();
    // The clip keeps the selected row, which is filled across the full width, inside the rounded
    // card.
    painter.setClipPath(card);

    const QFontMetrics body = fontMetrics();
    const QFont semibold = styledFont(font(), TextStyle::headline);
    // The top of the next block; each block adds its own height when it is done.
    int y = 0;

    // Title line.
    painter.setFont(semibold);
    painter.setPen(primary);
    const QRect title(margin, y + margin, width() - 2 * margin, body.height());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sample register"));
    painter.setFont(font());
    painter.setPen(ThemePaint::secondaryText(theme_, colours));
    painter.drawText(title, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Balance"));
    y += titleHeight();

    // Sample rows.
    const QColor selection = ThemePaint::selection(theme_);
    for (const SampleRow& sample : sampleRows) {
        const QRect row(0, y, width(), rowHeight());
        if (sample.selected) {
            painter.fillRect(row, withOpacity(selection, theme_.selectionStrength));
            // The bar keeps the full selection colour over the weaker tint. It is 4 wide and the
            // text starts at 8, so the two do not touch.
            painter.fillRect(QRect(row.left(), row.top(), barWidth, row.height()), selection);
        }
        // Text on the selected row reads on its tint, as it does in the register; with a little to
        // spare, as the painter's blend of the tint may come out a unit darker or lighter.
        const QColor ground = sample.selected
            ? ThemePalettes::mix(colours.color(QPalette::Base), selection, selection.alphaF() * theme_.selectionStrength)
            : colours.color(QPalette::Base);
        const QRect text = row.adjusted(margin, rowPadding, -margin, -rowPadding);
        const double ratio = ThemePaint::bodyTextContrast + 0.1;
        painter.setPen(ThemePaint::readable(primary, ground, ratio));
        painter.drawText(QRect(text.left(), text.top(), dateWidth, text.height()),
            Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(sample.date));
        painter.drawText(text.adjusted(dateWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
            QString::fromLatin1(sample.payee));
        painter.setPen(ThemePaint::readable(ThemePaint::amount(theme_, sample.deposit ? 1 : -1, colours), ground, ratio));
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(sample.amount));
        y += rowHeight();
    }

    const QFont caption = styledFont(font(), TextStyle::caption);
    const QFontMetrics captionMetrics(caption);
    // The caption font stays set for both the pills and the legend.
    painter.setFont(caption);

    // Category pills.
    if (theme_.categoryPills) {
        const QList<ThemeColor> colors = theme_.paletteColors();
        int x = margin;
        // Must stay equal to pillLineHeight() less the 6 pixels of space below the pill.
        const int height = 2 + captionMetrics.height() + 2;
        for (int i = 0; i < 3; ++i) {
            const QString label = QString::fromLatin1(pillLabels[i]);
            // A palette of fewer than three colours is reused from its start: with two, the pills
            // take colours 0, 1 and 0. The palette needs at least one colour.
            const QColor color = ThemePaint::color(colors.at(i % colors.size()));
            // Inset, dot, space, label, inset: a label 50 wide makes a pill of 8 + 7 + 5 + 50 + 8
            // = 78.
            const int pillWidth = 8 + pillDot + 5 + captionMetrics.horizontalAdvance(label) + 8;
            const QRectF pill(x, y, pillWidth, height);
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(color, 0.16));
            painter.drawRoundedRect(pill, height / 2.0, height / 2.0);
            painter.setBrush(color);
            painter.drawEllipse(QRectF(x + 8, y + (height - pillDot) / 2.0, pillDot, pillDot));
            painter.setPen(primary);
            painter.drawText(
                QRect(x + 8 + pillDot + 5, y, pillWidth, height), Qt::AlignLeft | Qt::AlignVCenter, label);
            x += pillWidth + pillGap;
        }
        // The focus sample below is drawn as an outline and would otherwise be filled with the
        // last pill's colour.
        painter.setBrush(Qt::NoBrush);
        y += pillLineHeight();
    }

    // Legend of marks.
    {
        const int lineTop = y + margin;
        const int lineHeight = captionMetrics.height() + 2;
        const int icon = captionMetrics.height() - 2;
        int x = margin;
        // Draws one glyph with its label and moves the shared x past both, so the order of the
        // calls is the order on screen. The 2 extra pixels in the label's rectangle are slack for
        // drawing and do not count towards x.
        const auto mark = [&](const QString& glyph, const QString& label, const QColor& color) {
            Glyphs::paint(painter, QRectF(x, lineTop + (lineHeight - icon) / 2.0, icon, icon), glyph, color);
            x += icon + 4;
            painter.setPen(color);
            painter.drawText(QRect(x, lineTop, captionMetrics.horizontalAdvance(label) + 2, lineHeight),
                Qt::AlignLeft | Qt::AlignVCenter, label);
            x += captionMetrics.horizontalAdvance(label) + legendGap;
        };
        mark(QStringLiteral("arrow.right.circle.fill"), QStringLiteral("Reconciled"),
            ThemePaint::readableText(ThemePaint::info(theme_), colours));
        mark(QStringLiteral("exclamationmark.circle"), QStringLiteral("New category"),
            ThemePaint::readableText(ThemePaint::warning(theme_), colours));
        const QString focus = QStringLiteral("Focus");
        const QRectF outline(x, lineTop, 6 + captionMetrics.horizontalAdvance(focus) + 6, lineHeight);
        painter.setPen(QPen(ThemePaint::accent(theme_, colours), 2));
        // The pen is 2 wide and centred on the path; an inset of 1 keeps the stroke within the
        // rectangle.
        painter.drawRoundedRect(outline.adjusted(1, 1, -1, -1), 3, 3);
        painter.setPen(primary);
        painter.drawText(outline, Qt::AlignCenter, focus);
        y += legendHeight();
    }

    // Chart colours, sharing the width.
    {
        const QList<ThemeColor> colors = theme_.paletteColors();
        const int count = int(colors.size());
        // There is one gap fewer than there are colours. At a width of 420 with 8 colours, 420 -
        // 16 - 21 = 383 is shared out as 47.875 each; the fractions are kept so that the last
        // block ends at the right margin.
        const double available = width() - 2 * margin - stripGap * (count - 1);
        const double each = available / count;
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < count; ++i) {
            painter.setBrush(ThemePaint::color(colors.at(i)));
            painter.drawRoundedRect(QRectF(margin + i * (each + stripGap), y, each, stripHeight), 3, 3);
        }
    }
    // Drops the clip before the outline is drawn, as the clip would cut off the outer half of its
    // stroke.
    painter.restore();

    QColor outline = primary;
    outline.setAlphaF(ThemePaint::isDark(colours) ? 0.22f : 0.2f);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    // Drawn last so that the row tint and the bar do not cover the edge of the card.
    painter.drawPath(card);
}

} // namespace vesmor
