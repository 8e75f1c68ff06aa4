#pragma once

#include "register/RegisterSort.h"
#include "register/RegisterTexts.h"
#include "window/ColumnLayout.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

// The columns of a register, in the order rows, header and editor line them up.
enum class RegisterColumn {
    icon,
    date,
    check,
    payee,
    category,
    tags,
    transfer,
    payment,
    clr,
    deposit,
    balance,
    memo,
    account
};

namespace RegisterColumns {

// Space between two cells, and the room before the first and after the last.
constexpr int spacing = 8;
constexpr int inset = 10;
// The icon cell has no key and no handle.
constexpr int iconWidth = 36;
// The least a cell is narrowed to when the pane is too narrow for the columns.
constexpr int narrowestCell = 20;

// The columns shown: the balance only with running balances, the account only for all accounts.
QList<RegisterColumn> shown(bool showBalance, bool showAccount);

// The key of the column's width ("date", "payment"…); "" for the icon cell.
QString key(RegisterColumn column);
// The header's title; the amount columns take the account's titles.
QString title(RegisterColumn column, const AmountTitles& titles);
// The sort key of a header title that sorts; the icon, "Clr" and "Balance" titles do not.
std::optional<RegisterSort> sortKey(RegisterColumn column);
Qt::Alignment alignment(RegisterColumn column);

// The width below which the table scrolls sideways instead of shrinking.
int minimumTableWidth(const ColumnLayout& layout, bool showBalance, bool showAccount);

// The least widths of the columns of figures and dates, as their texts need them in the list's
// font; a column narrowed below them would cut its figures.
struct FigureWidths {
    int date = 0;
    int check = 0;
    int money = 0;
    // Room for about 16 characters of a name: the least a payee or category is readable at.
    int text = 0;
    // What the editor's field takes beside the name it shows (its frame and margins): the
    // payee and the category keep that much more, so that a name being typed reads as far as
    // one shown in a row.
    int fieldChrome = 0;
};

// Cell widths of `columns` (one per column, without spacing) narrowed to the room there is, so
// that the whole row, or at least its money, stays in view. `room` is what the whole row may
// take and `roomToMoney` what the cells up to the last money column may take. Memo, Transfer and
// Tags give up width first, then Payee, Category and Account down to a comfortable width. Where
// that is still too wide, Transfer, Tags and Memo are given up in that order (width 0: the column
// is hidden, and its spacing is freed), then Payee and Category narrow to `least.text` (and the
// editor's `least.fieldChrome`), Account to `least.text`, then the check number, the date and the
// money to their figures (`least`). Then, while the money (in All Transactions, the row with its
// Account) is still more than a few pixels beyond the edge, the Check # and the Clr columns are
// given up in that order; then Payee and Category narrow to about twelve letters (three quarters
// of `least.text`, and the editor's chrome) to keep the running Balance, which is given up only
// where that is not enough, the names then keeping their sixteen letters. When even that leaves
// the row too wide, the Account gives up room down to about half a name, then the names share
// what is left, down to a few letters, and then the check number. With `keepCleared` (while
// reconciling, when the Clr boxes are what the user ticks) the Clr column is never given up.
QList<int> fitted(const QList<RegisterColumn>& columns, QList<int> widths, int room, int roomToMoney,
    const FigureWidths& least, bool keepCleared = false);

// The last of Payment, Clr, Deposit and Balance among `columns`, or -1.
int lastMoneyColumn(const QList<RegisterColumn>& columns);

} // namespace RegisterColumns

} // namespace vesmor
