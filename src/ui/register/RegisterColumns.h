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

} // namespace RegisterColumns

} // namespace vesmor
