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
};

// Cell widths of `columns` (one per column, without spacing) narrowed to the room there is, so
// that the money stays in view. `room` is what the whole row may take and `roomToMoney` what
// the cells up to the last money column may take. Memo and Payee give up width first, then the
// other text columns, each down to a width where its text still says something, which is all
// that is needed for the whole row to fit where it can. When even that leaves Payment, Clr,
// Deposit or Balance beyond the edge, the columns before them give up more, texts down to a few
// letters and figures down to `least`: the money is what a register is read for.
QList<int> fitted(const QList<RegisterColumn>& columns, QList<int> widths, int room, int roomToMoney,
    const FigureWidths& least);

// The last of Payment, Clr, Deposit and Balance among `columns`, or -1.
int lastMoneyColumn(const QList<RegisterColumn>& columns);

} // namespace RegisterColumns

} // namespace vesmor
