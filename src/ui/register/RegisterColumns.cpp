#include "register/RegisterColumns.h"

#include <cmath>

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

} // namespace vesmor::RegisterColumns
