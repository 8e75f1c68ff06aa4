#pragma once

#include "schedule/CalendarData.h"
#include "themes/Theme.h"

#include <QColor>
#include <QDate>
#include <QFontMetricsF>
#include <QList>
#include <QPalette>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// What one day cell of the calendar holds and where, and how its rows are drawn. The week rows
// and the day list of a "more" row draw through here, so that the two look alike.
namespace vesmor::CalendarCell {

// The balance row of a day shows when balances are on and the day has one, and the day had
// activity or is today.
bool showsBalance(bool showBalances, bool hasBalance, bool hasActivity, bool isToday);

// How many of `count` entries a cell of `rowHeight` shows in full; the others go into the
// "more" row. At least one row always fits: a single entry shows, two or more in one slot
// become a "more" row that counts them all.
int shownEntries(int count, double rowHeight, bool balanceShown);

enum class ItemKind { entry, more, balance };
struct Item {
    ItemKind kind = ItemKind::entry;
    QRectF rect;
    int entry = -1; // index into the day's entries; of a "more" row, the first it stands for
};

// The rows of a cell in `cell`, top to bottom, the balance row at the bottom.
QList<Item> layout(const QRectF& cell, int count, bool balanceShown);
// The rectangle of the day label at the cell's top right corner.
QRectF labelLine(const QRectF& cell);

// `text` cut to `room` after its last whole word that fits ("Opening…", not "Opening Bal…"); a
// first word too long for the room is cut where it must be.
QString wholeWordsElided(const QFontMetricsF& metrics, const QString& text, double room);

// What a row of `room` shows of a name and an amount: both whole where they fit; else the
// amount's short form ("$1.2K") so that the name stays whole; else the name's leading words
// beside the amount; and where not even its first word would fit beside it, the name alone.
struct RowTexts {
    QString left;
    QString amount;
};
RowTexts fittedRow(const QFontMetricsF& metrics, const QString& left, std::optional<qint64> cents, double room);
// The row under a day's last entries: "2 more" is whole beside their total (or its short form),
// else whole alone (the total is in the tooltip); a count cut to "2…" says nothing.
RowTexts fittedMore(const QFontMetricsF& metrics, int hidden, std::optional<qint64> total, double room);
// Whether a scheduled entry's row `room` wide draws its clock before the payee: not where the
// clock's room would cut the payee's first word that the row without it shows whole (the dashed
// outline still marks the entry as scheduled).
bool showsClock(const QFontMetricsF& metrics, const QString& payee, std::optional<qint64> cents, double room);

// The fill of an entry: investment changes in the info colour, transfers grey, payments in the
// negative colour, everything else in the positive one.
QColor entryFill(const CalendarEntry& entry, const Theme& theme, const QPalette& palette);
// `palette` with `ground` as its window and field colours, for the texts of a cell whose ground
// is tinted, so that the colours made to read are made to read there.
QPalette onGround(const QPalette& palette, const QColor& ground);
// The desktop's secondary colour (not text) at an opacity.
QColor secondary(const QPalette& palette, double opacity);

// An amount with the currency symbol after the minus sign.
QString amountText(qint64 cents);
// "Scheduled, Rent, -$1,200.00, Checking".
QString entryLabel(const CalendarEntry& entry);
QString tooltip(const CalendarEntry& entry);
// "+1.25%", coloured only beyond ±0.004.
QString changeText(double change);
QColor changeColor(double change, const Theme& theme, const QPalette& palette);
QString balanceLabel(qint64 cents, double change);

// What a balance row of `rect` shows: the change whole at the right, and beside it the total
// whole, shrunk to six tenths of its size at most, else in its short form ("$1.2M") likewise,
// and on a row too narrow even for that, the short form as small as it must be. The figure is
// never cut.
struct BalanceTexts {
    QString total;
    QFont totalFont;
    QString change;
    QRectF totalRect;
};
BalanceTexts fittedBalance(const QRectF& rect, qint64 cents, double change, const QFont& base);

// What a "more" row stands for: the day's entries from `firstHidden` on, counted and summed.
struct MoreRow {
    int hidden = 0;
    std::optional<qint64> totalCents = 0; // nothing when past what amounts hold
};
MoreRow moreRow(const QList<CalendarEntry>& entries, int firstHidden);
// "3 more transactions, total -$45.00".
QString moreLabel(const MoreRow& more);
// "Today  5", "Mar 1" or "17".
QString dayLabel(const QDate& day, bool isToday);
// The day list's title: the full date of a day string, or the string itself.
QString dayTitle(const QString& day);

// Fonts of the cell rows, from the widget's font.
QFont rowFont(const QFont& base);
QFont balanceFont(const QFont& base);

// Draws one entry row, one "more" row, one balance row.
void paintEntry(QPainter& painter, const QRectF& rect, const CalendarEntry& entry, const Theme& theme,
    const QPalette& palette, const QFont& base);
void paintMore(QPainter& painter, const QRectF& rect, int hidden, std::optional<qint64> total, const Theme& theme,
    const QPalette& palette, const QFont& base);
void paintBalance(QPainter& painter, const QRectF& rect, qint64 cents, double change, const Theme& theme,
    const QPalette& palette, const QFont& base);
void paintDayLabel(QPainter& painter, const QRectF& line, const QDate& day, bool isToday, const Theme& theme,
    const QPalette& palette, const QFont& base);

} // namespace vesmor::CalendarCell
