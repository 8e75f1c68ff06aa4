#include "register/RegisterColumns.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vesmor::RegisterColumns {

QList<RegisterColumn> shown(bool showBalance, bool showAccount)
{
    QList<RegisterColumn> columns {RegisterColumn::icon, RegisterColumn::date, RegisterColumn::check,
        RegisterColumn::payee, RegisterColumn::category, RegisterColumn::tags, RegisterColumn::transfer,
        RegisterColumn::payment, RegisterColumn::clr, RegisterColumn::deposit};
    if (showBalance)
        columns << RegisterColumn::balance;
    columns << RegisterColumn::memo;
    if (showAccount)
        columns << RegisterColumn::account;
    return columns;
}

QString key(RegisterColumn column)
{
    switch (column) {
    case RegisterColumn::icon:
        return QString();
    case RegisterColumn::date:
        return QStringLiteral("date");
    case RegisterColumn::check:
        return QStringLiteral("check");
    case RegisterColumn::payee:
        return QStringLiteral("payee");
    case RegisterColumn::category:
        return QStringLiteral("category");
    case RegisterColumn::tags:
        return QStringLiteral("tags");
    case RegisterColumn::transfer:
        return QStringLiteral("transfer");
    case RegisterColumn::payment:
        return QStringLiteral("payment");
    case RegisterColumn::clr:
        return QStringLiteral("clr");
    case RegisterColumn::deposit:
        return QStringLiteral("deposit");
    case RegisterColumn::balance:
        return QStringLiteral("balance");
    case RegisterColumn::memo:
        return QStringLiteral("memo");
    case RegisterColumn::account:
        return QStringLiteral("account");
    }
    return QString();
}

QString title(RegisterColumn column, const AmountTitles& titles)
{
    switch (column) {
    case RegisterColumn::icon:
        return QStringLiteral("●");
    case RegisterColumn::date:
        return QStringLiteral("Date");
    case RegisterColumn::check:
        return QStringLiteral("Check #");
    case RegisterColumn::payee:
        return QStringLiteral("Payee");
    case RegisterColumn::category:
        return QStringLiteral("Category");
    case RegisterColumn::tags:
        return QStringLiteral("Tags");
    case RegisterColumn::transfer:
        return QStringLiteral("Transfer");
    case RegisterColumn::payment:
        return titles.out;
    case RegisterColumn::clr:
        return QStringLiteral("Clr");
    case RegisterColumn::deposit:
        return titles.in;
    case RegisterColumn::balance:
        return QStringLiteral("Balance");
    case RegisterColumn::memo:
        return QStringLiteral("Memo/Notes");
    case RegisterColumn::account:
        return QStringLiteral("Account");
    }
    return QString();
}

std::optional<RegisterSort> sortKey(RegisterColumn column)
{
    switch (column) {
    case RegisterColumn::date:
        return RegisterSort::date;
    case RegisterColumn::check:
        return RegisterSort::check;
    case RegisterColumn::payee:
        return RegisterSort::payee;
    case RegisterColumn::category:
        return RegisterSort::category;
    case RegisterColumn::tags:
        return RegisterSort::tags;
    case RegisterColumn::transfer:
        return RegisterSort::transfer;
    case RegisterColumn::payment:
    case RegisterColumn::deposit:
        return RegisterSort::amount;
    case RegisterColumn::memo:
        return RegisterSort::memo;
    case RegisterColumn::account:
        return RegisterSort::account;
    case RegisterColumn::icon:
    case RegisterColumn::clr:
    case RegisterColumn::balance:
        break;
    }
    return std::nullopt;
}

Qt::Alignment alignment(RegisterColumn column)
{
    switch (column) {
    case RegisterColumn::icon:
    case RegisterColumn::clr:
        return Qt::AlignHCenter;
    case RegisterColumn::payment:
    case RegisterColumn::deposit:
    case RegisterColumn::balance:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

int minimumTableWidth(const ColumnLayout& layout, bool showBalance, bool showAccount)
{
    double total = 40 + iconWidth;
    for (RegisterColumn column : shown(showBalance, showAccount)) {
        if (column == RegisterColumn::icon)
            continue;
        total += layout.w(key(column)) + spacing;
    }
    return int(std::ceil(total));
}

namespace {

struct Yield {
    RegisterColumn column;
    int floor;
};

// Takes width from the columns of one tier, in proportion to what each has above its floor,
// until `excess` is gone or the tier has nothing left; only columns before `end` give. Returns
// what is still too much.
int giveUp(
    const QList<RegisterColumn>& columns, QList<int>& widths, const QList<Yield>& tier, int excess, int end)
{
    if (excess <= 0)
        return excess;
    QList<std::pair<int, int>> spares; // index, width above the floor
    int spare = 0;
    for (const Yield& yield : tier) {
        const int at = int(columns.indexOf(yield.column));
        if (at < 0 || at >= end || widths.at(at) <= yield.floor)
            continue;
        spares.append({at, widths.at(at) - yield.floor});
        spare += spares.constLast().second;
    }
    if (spare == 0)
        return excess;
    const int taken = std::min(spare, excess);
    int left = taken;
    for (qsizetype i = 0; i < spares.size(); ++i) {
        const auto [at, own] = spares.at(i);
        // The last one takes the rounding, within its own spare.
        const int share = i + 1 == spares.size()
            ? std::min(own, left)
            : std::min(own, int(std::lround(double(taken) * own / spare)));
        widths[at] -= share;
        left -= share;
    }
    return excess - (taken - left);
}

int sum(const QList<int>& widths, qsizetype count)
{
    return std::accumulate(widths.cbegin(), widths.cbegin() + count, 0);
}

} // namespace

int lastMoneyColumn(const QList<RegisterColumn>& columns)
{
    for (qsizetype i = columns.size() - 1; i >= 0; --i) {
        switch (columns.at(i)) {
        case RegisterColumn::payment:
        case RegisterColumn::clr:
        case RegisterColumn::deposit:
        case RegisterColumn::balance:
            return int(i);
        default:
            break;
        }
    }
    return -1;
}

namespace {

// The widths after every step that leaves the names readable, with the rooms the columns given
// up (width 0) freed; the columns of `givenUp` are given up from the start.
struct SoftFit {
    QList<int> widths;
    int room;
    int roomToMoney;
};

SoftFit softFit(const QList<RegisterColumn>& columns, QList<int> widths, int room, int roomToMoney,
    const FigureWidths& least, const QList<RegisterColumn>& givenUp, int shortName = 0)
{
    using C = RegisterColumn;
    const int all = int(columns.size());
    const int money = lastMoneyColumn(columns);
    const auto over = [&] { return sum(widths, all) - room; };
    const auto overToMoney = [&] { return money < 0 ? 0 : sum(widths, money + 1) - roomToMoney; };
    const auto tier = [&](const QList<Yield>& yields) {
        giveUp(columns, widths, yields, over(), all);
        if (money >= 0)
            giveUp(columns, widths, yields, overToMoney(), money + 1);
    };
    // A column given up takes its spacing with it.
    const auto hide = [&](C column, bool always) {
        const int at = int(columns.indexOf(column));
        if (at < 0 || widths.at(at) == 0 || (!always && over() <= 0 && overToMoney() <= 0))
            return;
        widths[at] = 0;
        room += spacing;
        if (at <= money)
            roomToMoney += spacing;
    };
    for (C column : givenUp)
        hide(column, true);
    const int name = least.text + least.fieldChrome;
    const int comfortable = std::max(name, 160);
    tier({{C::memo, 60}, {C::transfer, 60}, {C::tags, 44}});
    tier({{C::payee, comfortable}, {C::category, comfortable}, {C::account, std::max(least.text, 90)}});
    // What the Transfer, Tags and Memo columns show can be read elsewhere (the category names a
    // transfer's account, and the editor's details hold tags and memo), so on a narrow pane they
    // go before the payee, the category and the account are cut to a few letters.
    for (C column : {C::transfer, C::tags, C::memo})
        hide(column, false);
    tier({{C::payee, name}, {C::category, name}, {C::account, least.text}});
    tier({{C::check, least.check}, {C::date, least.date}});
    tier({{C::payment, least.money}, {C::deposit, least.money}, {C::balance, least.money}});
    if (shortName > 0)
        tier({{C::payee, shortName}, {C::category, shortName}});
    return {widths, room, roomToMoney};
}

// How far the row still runs past the edge: its money, and in All Transactions its Account too.
int shortBy(const QList<RegisterColumn>& columns, const SoftFit& fit)
{
    const int money = lastMoneyColumn(columns);
    int excess = money < 0 ? 0 : sum(fit.widths, money + 1) - fit.roomToMoney;
    if (columns.contains(RegisterColumn::account))
        excess = std::max(excess, sum(fit.widths, columns.size()) - fit.room);
    return excess;
}

} // namespace

QList<int> fitted(const QList<RegisterColumn>& columns, QList<int> widths, int room, int roomToMoney,
    const FigureWidths& least, bool keepCleared)
{
    using C = RegisterColumn;
    const int money = lastMoneyColumn(columns);
    // Less than a letter is taken from the names rather than give up a column for it.
    constexpr int nameSlack = 6;
    // Before the names are cut below a readable width, columns go whole and the names take the
    // room they leave: first the check number, which few rows have, then the cleared mark, which
    // the editor's details also set (and which All Transactions, never reconciled, only shows),
    // and last the running balance, which is what a register is read for beside the payments.
    QList<C> givenUp;
    SoftFit fit = softFit(columns, widths, room, roomToMoney, least, givenUp);
    for (const C column : {C::check, C::clr}) {
        if (shortBy(columns, fit) <= nameSlack)
            break;
        if (!columns.contains(column) || (column == C::clr && keepCleared))
            continue;
        givenUp << column;
        fit = softFit(columns, widths, room, roomToMoney, least, givenUp);
    }
    // The running balance is worth more than the last few letters of a name: the payee and the
    // category keep about twelve of them to keep it in view, and only where even that is too
    // wide do they get their sixteen back and the balance goes.
    if (shortBy(columns, fit) > nameSlack && columns.contains(C::balance)) {
        const int shortName = least.text * 3 / 4 + least.fieldChrome;
        const SoftFit withBalance = softFit(columns, widths, room, roomToMoney, least, givenUp, shortName);
        if (shortBy(columns, withBalance) <= nameSlack) {
            fit = withBalance;
        } else {
            givenUp << C::balance;
            fit = softFit(columns, widths, room, roomToMoney, least, givenUp);
        }
    }
    // Where even that leaves a column past the edge (All Transactions ends with its Account),
    // the account's name gives up room first, to about half a name, then the three names share
    // what there is rather than scroll sideways.
    if (columns.contains(C::account)) {
        for (const QList<Yield>& names : {QList<Yield> {{C::account, least.text / 2}},
                 QList<Yield> {{C::payee, 28}, {C::category, 28}, {C::account, 28}}})
            giveUp(
                columns, fit.widths, names, sum(fit.widths, columns.size()) - fit.room, int(columns.size()));
    }
    if (money < 0)
        return fit.widths;
    // On the narrowest panes the text columns and then the check number keep little more than
    // their ellipsis: the money is what a register is read for.
    const QList<QList<Yield>> hard {
        {{C::payee, 28}, {C::category, 28}, {C::account, 28}},
        {{C::check, narrowestCell}},
    };
    for (const QList<Yield>& yields : hard)
        giveUp(columns, fit.widths, yields, sum(fit.widths, money + 1) - fit.roomToMoney, money + 1);
    return fit.widths;
}

} // namespace vesmor::RegisterColumns
