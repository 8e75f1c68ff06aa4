/*
 * Works out, measures and paints what one calendar day shows, through free functions that share
 * only the fixed pixel sizes below. `layout` turns a cell's rectangle and an entry count into
 * placed rows, and the paint functions draw one row or label into the rectangle they are given.
 * The text of an entry, "more" or balance row is first fitted: measured in the row's font, then
 * given a full or short amount and as many words as there is room for. Fitting and drawing must
 * therefore agree on font and side margins. The label functions put the same figures into
 * sentences.
 */
#include "schedule/CalendarCell.h"

#include "core/Money.h"
#include "core/MoneyTotal.h"
#include "graphs/GraphFormat.h"
#include "schedule/ScheduleRule.h"
#include "themes/ThemePaint.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vesmor::CalendarCell {

namespace {

// These sizes work together: the first row starts inset + labelHeight + spacing = 4 + 18 + 2 = 24
// below the cell's top, and each further row rowHeight + spacing = 18 lower.
constexpr double inset = 4;
constexpr double labelHeight = 18;
constexpr double rowHeight = 16;
constexpr double spacing = 2;
// What a cell keeps free of entries: its insets, the day label and the spacing below it.
constexpr double reservedHeight = 26;
// Rows are counted at 20 pixels but laid 18 apart, so counted rows end inside the height they were
// counted in: three end at 24 + 3 * 18 - 2 = 76, within 26 + 3 * 20 = 86.
constexpr double slotHeight = 20;
// The balance row's 16 pixels and the 4 of the inset beneath it.
constexpr double balanceReserve = 20;
// Between the text of a row and its amount.
constexpr double amountGap = 2;
// What a scheduled entry's clock takes at the start of its row.
constexpr double clockRoom = 13;

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Text at the left of a row and the amount at its right, as much of both as the row has room for.
void drawRowTexts(QPainter& painter, const QRectF& inner, const RowTexts& texts, const QColor& leftColor,
    const QColor& amountColor)
{
    // Nothing is shortened here, so the painter must already have the font the texts were fitted
    // with.
    const QFontMetricsF metrics(painter.font());
    painter.setPen(amountColor);
    painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, texts.amount);
    const double room
        = std::max(0.0, inner.width() - (texts.amount.isEmpty() ? 0 : metrics.horizontalAdvance(texts.amount) + amountGap));
    painter.setPen(leftColor);
    painter.drawText(QRectF(inner.left(), inner.top(), room, inner.height()), Qt::AlignLeft | Qt::AlignVCenter,
        texts.left);
}

// Fits with the painter's current font, so the caller sets that first and passes `inner` with the
// clock's room already taken off.
void paintRowTexts(QPainter& painter, const QRectF& inner, const QString& left, const QColor& leftColor,
    std::optional<qint64> cents, const QColor& amountColor)
{
    drawRowTexts(painter, inner, fittedRow(QFontMetricsF(painter.font()), left, cents, inner.width()), leftColor,
        amountColor);
}

} // namespace

// Tries the cut at each space from the last back to the first, with the ellipsis already taken off
// the room. If "Opening Balance" is 90 wide, "Opening" 45 and the ellipsis 8, a room of 80 leaves
// 72 for words and gives "Opening…".
QString wholeWordsElided(const QFontMetricsF& metrics, const QString& text, double room)
{
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    const QString ellipsis = QStringLiteral("…");
    const double forWords = room - metrics.horizontalAdvance(ellipsis);
    // Stopping at position 0 matters: searching on from -1 would mean the last character again,
    // and the loop would start over.
    for (qsizetype space = text.lastIndexOf(QLatin1Char(' ')); space > 0;
         space = text.lastIndexOf(QLatin1Char(' '), space - 1)) {
        // Trimmed so that a run of several spaces doesn't leave a gap before the ellipsis.
        const QString words = text.left(space).trimmed();
        if (!words.isEmpty() && metrics.horizontalAdvance(words) <= forWords)
            return words + ellipsis;
    }
    // Reached when the text has no usable space or its first word is too wide; this cut may fall
    // inside a word.
    return metrics.elidedText(text, Qt::ElideRight, room);
}

// Two passes over the amounts, the full form first in each. With a room of 80, a name 60 wide, a
// full amount of 40 and a short one of 15, the full amount leaves 80 - 40 - 2 = 38, too little,
// and the short one 63, so the whole name stands beside the short form.
RowTexts fittedRow(const QFontMetricsF& metrics, const QString& left, std::optional<qint64> cents, double room)
{
    // Without a value there is no short form to try, only the text `formatTotal` gives for it.
    const QStringList amounts = cents
        ? QStringList {amountText(*cents), GraphFormat::compact(double(*cents) / 100.0)}
        : QStringList {Money::formatTotal(cents)};
    const auto besideAmount = [&](const QString& amount) { return room - metrics.horizontalAdvance(amount) - amountGap; };
    // The whole name beside the whole amount, else beside its short form.
    for (const QString& amount : amounts) {
        if (metrics.horizontalAdvance(left) <= besideAmount(amount))
            return {left, amount};
    }
    // Then the name's leading words, as long as its first word is whole.
    const QString firstWord = left.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    // A name of several words is followed by an ellipsis once cut, so its first word must fit
    // together with that; a name of one word needs no such room.
    const bool cut = firstWord.size() < left.trimmed().size();
    const double firstWidth = metrics.horizontalAdvance(firstWord + (cut ? QStringLiteral("…") : QString()));
    for (const QString& amount : amounts) {
        if (firstWidth <= besideAmount(amount))
            return {wholeWordsElided(metrics, left, besideAmount(amount)), amount};
    }
    // A cell too narrow for both names the payee; the amount is in the tooltip and the day list.
    return {wholeWordsElided(metrics, left, room), QString()};
}

// `fittedRow` may shorten the label to its leading words, which would leave a bare number.
// Comparing the result with the whole label detects that, and the total is given up instead.
RowTexts fittedMore(const QFontMetricsF& metrics, int hidden, std::optional<qint64> total, double room)
{
    const QString label = QStringLiteral("%1 more").arg(hidden);
    const RowTexts beside = fittedRow(metrics, label, total, room);
    if (beside.left == label)
        return beside;
    return {wholeWordsElided(metrics, label, room), QString()};
}

// Fits the row twice, with and without the clock's 13 pixels. If the first word is cut either way,
// leaving out the clock would gain nothing, so it is drawn.
bool showsClock(const QFontMetricsF& metrics, const QString& payee, std::optional<qint64> cents, double room)
{
    const QString firstWord = payee.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    // A name cut inside its first word ("Sunnybroo…") no longer starts with it.
    const auto firstWordWhole
        = [&](double width) { return fittedRow(metrics, payee, cents, width).left.startsWith(firstWord); };
    return firstWordWhole(room - clockRoom) || !firstWordWhole(room);
}

bool showsBalance(bool showBalances, bool hasBalance, bool hasActivity, bool isToday)
{
    return showBalances && hasBalance && (hasActivity || isToday);
}

// When not everything fits, one slot goes to the "more" row. A cell 100 high without a balance has
// int((100 - 26) / 20) = 3 slots: three entries all show, five show as two and a "more" row for
// three. With a balance there are two slots, so one entry shows and four are hidden.
int shownEntries(int count, double height, bool balanceShown)
{
    const int slotCount = int((height - reservedHeight - (balanceShown ? balanceReserve : 0)) / slotHeight);
    // Very low cells can give zero or a negative count; one slot is kept so that the day's
    // activity still shows.
    const int fit = std::max(slotCount, 1);
    return count > fit ? fit - 1 : count;
}

QList<Item> layout(const QRectF& cell, int count, bool balanceShown)
{
    QList<Item> items;
    const int shown = shownEntries(count, cell.height(), balanceShown);
    const QRectF inner = cell.adjusted(inset, inset, -inset, -inset);
    double y = inner.top() + labelHeight + spacing;
    for (int index = 0; index < shown; ++index, y += rowHeight + spacing)
        items.append({ItemKind::entry, QRectF(inner.left(), y, inner.width(), rowHeight), index});
    // After the loop `y` is already at the next free row, and `shown` is the index of the first
    // hidden entry, the value `moreRow` expects as `firstHidden`.
    if (shown < count)
        items.append({ItemKind::more, QRectF(inner.left(), y, inner.width(), rowHeight), shown});
    // Placed from the bottom of the cell, not after the last entry, so balances line up across
    // cells of equal height.
    if (balanceShown)
        items.append(
            {ItemKind::balance, QRectF(inner.left(), inner.bottom() - rowHeight, inner.width(), rowHeight)});
    return items;
}

QRectF labelLine(const QRectF& cell)
{
    return QRectF(cell.left() + inset, cell.top() + inset, cell.width() - 2 * inset, labelHeight);
}

// The opacity is applied on top of the colour's own one half, so 0.5 here gives an alpha of 0.25.
// Callers that want an exact alpha pass twice its value.
QColor secondary(const QPalette& palette, double opacity)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(float(0.5 * opacity));
    return color;
}

// The text roles stay as they are, and so does the disabled group.
QPalette onGround(const QPalette& palette, const QColor& ground)
{
    QPalette colors = palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colors.setColor(group, QPalette::Window, ground);
        colors.setColor(group, QPalette::Base, ground);
    }
    return colors;
}

// The order of the tests decides: a transfer is grey whichever way the money went, and an
// investment change keeps its colour even when negative. A scheduled entry has no fill of its own,
// and an amount of zero counts as positive.
QColor entryFill(const CalendarEntry& entry, const Theme& theme, const QPalette& palette)
{
    const auto faded = [](QColor color, double opacity) {
        color.setAlphaF(float(opacity));
        return color;
    };
    if (entry.kind == CalendarEntry::Kind::investment)
        return faded(ThemePaint::info(theme), 0.2);
    if (entry.isTransfer)
        return secondary(palette, 0.18 * 2); // the secondary colour is itself half the text colour
    if (entry.amountCents < 0)
        return faded(ThemePaint::negative(theme), 0.14);
    return faded(ThemePaint::positive(theme), 0.22);
}

QString amountText(qint64 cents)
{
    return Money::formatWithSymbol(cents);
}

QString entryLabel(const CalendarEntry& entry)
{
    QString prefix;
    if (entry.kind == CalendarEntry::Kind::scheduled)
        prefix = QStringLiteral("Scheduled, ");
    else if (entry.kind == CalendarEntry::Kind::investment)
        prefix = QStringLiteral("Investment change, ");
    return prefix + entry.payee + QStringLiteral(", ") + amountText(entry.amountCents) + QStringLiteral(", ")
        + entry.accountName;
}

QString tooltip(const CalendarEntry& entry)
{
    return entry.payee + QStringLiteral(" – ") + entry.accountName;
}

// `change` is already in percent: 1.25 gives "+1.25%", with no multiplication by 100.
QString changeText(double change)
{
    return QString::asprintf("%+.2f%%", change);
}

// A change such as 0.003 prints as "+0.00%", so it takes the neutral colour rather than hinting at
// a gain. The bounds themselves are neutral too.
QColor changeColor(double change, const Theme& theme, const QPalette& palette)
{
    if (change < -0.004)
        return ThemePaint::readableText(ThemePaint::negative(theme), palette);
    if (change > 0.004)
        return ThemePaint::readableText(ThemePaint::positive(theme), palette);
    return ThemePaint::secondaryText(theme, palette);
}

QString balanceLabel(qint64 cents, double change)
{
    return QStringLiteral("Balance ") + amountText(cents) + QStringLiteral(", ")
        + QString::asprintf("%+.2f", change) + QStringLiteral(" percent from the day before");
}

// A negative `firstHidden` counts from the first entry, and one past the end gives a row of zero
// hidden entries.
MoreRow moreRow(const QList<CalendarEntry>& entries, int firstHidden)
{
    MoreRow more;
    MoneyTotal total;
    for (qsizetype index = std::max(firstHidden, 0); index < entries.size(); ++index) {
        ++more.hidden;
        total += entries[index].amountCents;
    }
    more.totalCents = total.value();
    return more;
}

QString moreLabel(const MoreRow& more)
{
    return QStringLiteral("%1 more transactions, total ").arg(more.hidden)
        + (more.totalCents ? amountText(*more.totalCents) : Money::formatTotal(more.totalCents));
}

// Today is tested first, so on the first of a month it reads "Today  1", without the month's name.
QString dayLabel(const QDate& day, bool isToday)
{
    if (isToday)
        return QStringLiteral("Today  %1").arg(day.day());
    if (day.day() == 1)
        return QLocale().monthName(day.month(), QLocale::ShortFormat) + QLatin1Char(' ')
            + QString::number(day.day());
    return QString::number(day.day());
}

QString dayTitle(const QString& day)
{
    const std::optional<QDate> date = ScheduleFormat::iso(day);
    return date ? QLocale().toString(*date, QLocale::LongFormat) : day;
}

// Sized in pixels because the rows have a fixed pixel height, whatever size the widget's font has.
QFont rowFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(11);
    return font;
}

// `fittedBalance` reads this size back with `pixelSize()`, which is -1 for a font sized in points,
// so it has to be set in pixels.
QFont balanceFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(10);
    return font;
}

void paintEntry(QPainter& painter, const QRectF& rect, const CalendarEntry& entry, const Theme& theme,
    const QPalette& palette, const QFont& base)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = rounded(rect, 3);
    painter.fillPath(shape, entryFill(entry, theme, palette));
    const bool scheduled = entry.kind == CalendarEntry::Kind::scheduled;
    if (scheduled) {
        QPen dashes(secondary(palette, 0.5), 1);
        dashes.setDashPattern({3, 2});
        painter.setPen(dashes);
        // A pen one pixel wide is centred on its path; moving the path in by half a pixel keeps
        // the outline inside the plate.
        painter.drawPath(rounded(rect.adjusted(0.5, 0.5, -0.5, -0.5), 3));
    }
    QRectF inner = rect.adjusted(4, 0, -4, 0);
    const QColor ink = palette.color(QPalette::WindowText);
    painter.setFont(rowFont(base));
    // `showsClock` takes off the clock's room itself, so it gets the full width; `inner` is
    // narrowed only afterwards.
    if (scheduled
        && showsClock(QFontMetricsF(painter.font()), entry.payee, entry.amountCents, inner.width())) {
        Glyphs::paint(
            painter, QRectF(inner.left(), inner.center().y() - 5, 10, 10), QStringLiteral("clock"), ink);
        inner.setLeft(inner.left() + clockRoom);
    }
    paintRowTexts(painter, inner, entry.payee, ink, entry.amountCents, ink);
    painter.restore();
}

void paintMore(QPainter& painter, const QRectF& rect, int hidden, std::optional<qint64> total, const Theme& theme,
    const QPalette& palette, const QFont& base)
{
    painter.save();
    painter.setFont(rowFont(base));
    const QColor ink = ThemePaint::readableSecondary(ThemePaint::secondaryText(theme, palette), palette);
    const QRectF inner = rect.adjusted(4, 0, -4, 0);
    drawRowTexts(painter, inner, fittedMore(QFontMetricsF(painter.font()), hidden, total, inner.width()), ink, ink);
    painter.restore();
}

// The change is measured first and never shortened; the total gets what remains after it and a gap
// of 3.
BalanceTexts fittedBalance(const QRectF& rect, qint64 cents, double change, const QFont& base)
{
    const QFont font = balanceFont(base);
    const QRectF inner = rect.adjusted(4, 0, -4, 0);
    BalanceTexts texts {QString(), font, changeText(change), QRectF()};
    const double changeWidth = QFontMetricsF(font).horizontalAdvance(texts.change);
    const double room = std::max(0.0, inner.width() - changeWidth - 3);
    texts.totalRect = QRectF(inner.left(), inner.top(), room, inner.height());
    const int fullSize = font.pixelSize();
    // The largest size from `fullSize` down to `leastSize` at which `text` fits the room.
    const auto fitting = [&](const QString& text, int leastSize) -> std::optional<QFont> {
        QFont sized = font;
        for (int size = fullSize; size >= leastSize; --size) {
            sized.setPixelSize(size);
            if (QFontMetricsF(sized).horizontalAdvance(text) <= room)
                return sized;
        }
        return std::nullopt;
    };
    // The whole amount, else its short form, at the row's own size; only where neither fits does
    // the text shrink, to 0.6 of it at least: a balance drawn a few pixels tall reads as nothing.
    const int leastSize = std::max(1, int(std::ceil(fullSize * 0.6)));
    const QString shortForm = GraphFormat::compact(double(cents) / 100.0);
    // The first round tries size 10 only, the second 10 down to 6. In the second the full amount
    // comes first again, so it wins at 6 pixels even where the short form would fit at 9.
    for (const int floor : {fullSize, leastSize}) {
        for (const QString& total : {amountText(cents), shortForm}) {
            if (const std::optional<QFont> sized = fitting(total, floor)) {
                texts.total = total;
                texts.totalFont = *sized;
                return texts;
            }
        }
    }
    constexpr int smallestSize = 4;
    texts.total = shortForm;
    texts.totalFont = font;
    texts.totalFont.setPixelSize(smallestSize);
    // Sizes above the floor have already failed, so this settles on 5 or 4, and stays at 4 if
    // neither fits.
    texts.totalFont = fitting(shortForm, smallestSize).value_or(texts.totalFont);
    return texts;
}

void paintBalance(QPainter& painter, const QRectF& rect, qint64 cents, double change, const Theme& theme,
    const QPalette& palette, const QFont& base)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = secondary(palette, 0.14 * 2);
    painter.fillPath(rounded(rect, 3), fill);
    // Both figures read on the pill, which is darker (or lighter) than the cell around it.
    const QColor pill = ThemePaint::over(fill, palette.color(QPalette::Window));
    const BalanceTexts texts = fittedBalance(rect, cents, change, base);
    painter.setFont(balanceFont(base));
    painter.setPen(ThemePaint::readable(changeColor(change, theme, palette), pill));
    // Uses the same margins and font as `fittedBalance`; otherwise the change could run into the
    // total's room.
    painter.drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, texts.change);
    painter.setFont(texts.totalFont);
    painter.setPen(ThemePaint::readable(palette.color(QPalette::WindowText), pill));
    painter.drawText(texts.totalRect, Qt::AlignLeft | Qt::AlignVCenter, texts.total);
    painter.restore();
}

void paintDayLabel(QPainter& painter, const QRectF& line, const QDate& day, bool isToday, const Theme& theme,
    const QPalette& palette, const QFont& base)
{
    painter.save();
    const QString text = dayLabel(day, isToday);
    if (isToday) {
        QFont font = styledFont(base, TextStyle::caption);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(text) + 16;
        const double height = metrics.height() + 4;
        // Grows leftwards from the line's right edge, so today's number sits 8 pixels further in
        // than the other days'. Text and capsule swap the palette's window and text colours.
        const QRectF capsule(line.right() - width, line.center().y() - height / 2, width, height);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(rounded(capsule, height / 2), palette.color(QPalette::WindowText));
        painter.setPen(palette.color(QPalette::Window));
        painter.drawText(capsule, Qt::AlignCenter, text);
    } else {
        painter.setFont(styledFont(base, TextStyle::callout));
        painter.setPen(ThemePaint::readableSecondary(ThemePaint::secondaryText(theme, palette), palette));
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, text);
    }
    painter.restore();
}

} // namespace vesmor::CalendarCell
