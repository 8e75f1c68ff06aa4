/*
 * Builds the English texts that describe transactions: amount column titles, item counts, a spoken
 * row summary, menu titles, delete confirmations and the result of a mass edit. The functions keep
 * no state and call nothing but each other and the formatting code, so a caller supplies the
 * counts and amounts already worked out. Amounts are in cents and go through Money for display.
 * Both delete messages begin with the text of one shared helper, which is empty when nothing
 * reconciled is involved.
 */
#include "register/RegisterTexts.h"

#include "core/Money.h"

#include <QStringList>

namespace vesmor::RegisterTexts {

// On a debt account a payment is money coming in, so the word Payment moves from the first title
// to the second.
AmountTitles amountTitles(std::optional<AccountKind> kind)
{
    // Returning here for a missing kind is what makes reading the value below valid.
    if (!kind)
        return {QStringLiteral("Payment"), QStringLiteral("Deposit")};
    switch (*kind) {
    case AccountKind::creditCard:
    case AccountKind::lineOfCredit:
    case AccountKind::liability:
    case AccountKind::loanAuto:
    case AccountKind::loanCommercial:
    case AccountKind::loanConstruction:
    case AccountKind::loanConsumer:
    case AccountKind::loanHomeEquity:
    case AccountKind::loan:
    case AccountKind::loanMilitary:
    case AccountKind::mortgage:
    case AccountKind::loanSMB:
    case AccountKind::loanStudent:
        return {QStringLiteral("Charge"), QStringLiteral("Payment")};
    case AccountKind::asset:
        return {QStringLiteral("Decrease"), QStringLiteral("Increase")};
    // Kinds not listed above land here, so a new kind of debt has to be added to the list to get
    // the Charge title; the default case keeps the compiler from pointing out the omission.
    default:
        return {QStringLiteral("Payment"), QStringLiteral("Deposit")};
    }
}

QString itemCount(qsizetype count)
{
    // Only exactly 1 takes the singular, so an empty register reads "0 items".
    return QString::number(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

QString countText(int storedRows, std::optional<qint64> storedTotal)
{
    return QStringLiteral("%1 (%2)").arg(itemCount(storedRows), Money::formatTotal(storedTotal));
}

QString countText(int storedRows, std::optional<qint64> selectedCents, int selectedCount)
{
    // Each arg call fills the lowest marker still left, so the calls must stay in the order of the
    // markers: 12 rows with 3 selected start as "12 items (3 selected".
    return QStringLiteral("%1 (%2 selected %3)")
        .arg(itemCount(storedRows))
        .arg(selectedCount)
        .arg(Money::formatTotal(selectedCents));
}

// Date, amount and status are in every summary; the other parts are left out when empty, so that
// no stray commas are read.
QString spokenSummary(const Txn& row, std::optional<qint64> balance)
{
    QStringList parts {row.displayDate()};
    if (!row.payee.isEmpty())
        parts << row.payee;
    // The first match wins: a split is announced as such even if it also has a category or a
    // transfer account.
    if (row.splitCount > 0)
        parts << QStringLiteral("split transaction");
    else if (!row.transferAccount.isEmpty())
        parts << QStringLiteral("transfer to ") + row.transferAccount;
    else if (!row.category.isEmpty())
        parts << row.category;
    // The word carries the sign, so a negative amount is negated before formatting: -1250 becomes
    // "payment" with 1250 cents. Zero counts as a deposit.
    parts << (row.amountCents < 0 ? QStringLiteral("payment ") + Money::format(-row.amountCents)
                                  : QStringLiteral("deposit ") + Money::format(row.amountCents));
    if (!row.checkNo.isEmpty())
        parts << QStringLiteral("check ") + row.checkNo;
    // An empty or unknown mark falls through to "not cleared".
    if (row.cleared == QStringLiteral("X"))
        parts << QStringLiteral("reconciled");
    else if (row.cleared == QStringLiteral("*"))
        parts << QStringLiteral("cleared");
    else if (row.cleared == QStringLiteral("S"))
        parts << QStringLiteral("scheduled");
    else
        parts << QStringLiteral("not cleared");
    if (balance)
        parts << QStringLiteral("balance ") + Money::format(*balance);
    if (!row.memo.isEmpty())
        parts << QStringLiteral("memo ") + row.memo;
    if (!row.tag.isEmpty())
        parts << QStringLiteral("tag ") + row.tag;
    return parts.join(QStringLiteral(", "));
}

QString editTitle(int selectedCount)
{
    // A count of 0 gets the singular title too, as in the other titles here.
    return selectedCount < 2 ? QStringLiteral("Edit Transaction")
                             : QStringLiteral("Edit %1 Transactions…").arg(selectedCount);
}

QString duplicateTitle(int storedCount)
{
    return storedCount < 2 ? QStringLiteral("Duplicate Transaction")
                           : QStringLiteral("Duplicate %1 Transactions").arg(storedCount);
}

QString statusMenuTitle(int selectedCount)
{
    return selectedCount > 1 ? QStringLiteral("Set Status of Selected Transactions to")
                             : QStringLiteral("Set Status of Selected Transaction to");
}

QString deleteTitle(int count)
{
    return count < 2 ? QStringLiteral("Delete this transaction?")
                     : QStringLiteral("Delete %1 transactions?").arg(count);
}

QString deleteButton(int count)
{
    // Switches to the plural at the same count as deleteTitle, so question and button agree.
    return count < 2 ? QStringLiteral("Delete") : QStringLiteral("Delete %1 Transactions").arg(count);
}

namespace {

// What deleting reconciled rows does to the account, as the start of a confirmation.
QString reconciledWarning(int reconciled)
{
    // The sentences end in a space because the callers append the rest of the message directly.
    if (reconciled == 1) {
        return QStringLiteral("This transaction is reconciled; deleting it puts the account out of "
                              "balance with its statement. ");
    }
    if (reconciled > 1) {
        return QStringLiteral("%1 of these are reconciled; deleting them puts the account out of balance "
                              "with its statement. ")
            .arg(reconciled);
    }
    return QString();
}

} // namespace

// The number of transfers can exceed the number of transactions, since one split may have several
// matching entries. The order of the cases matters: a single transaction is dealt with first, so
// the later cases can speak of several.
QString deleteMessage(int count, int reconciled, int transfers)
{
    QString message = reconciledWarning(reconciled);
    if (transfers == 1 && count < 2) {
        message += QStringLiteral(
            "This is a transfer. The matching entry in the other account will be deleted too. This cannot be "
            "undone.");
    } else if (transfers > 1 && count < 2) {
        // A split whose lines send parts of it to other accounts.
        message += QStringLiteral("This transaction transfers parts of its amount to other accounts. The %1 "
                                  "matching entries there will be deleted too. This cannot be undone.")
                       .arg(transfers);
    } else if (transfers > count) {
        // For example 3 transactions with 5 matching entries, where "5 of these" would make no
        // sense.
        message
            += QStringLiteral("These transactions have %1 matching entries in other accounts, which will be "
                              "deleted too. This cannot be undone.")
                   .arg(transfers);
    } else if (transfers > 0) {
        // Reached with at most as many transfers as transactions, such as 2 among 5.
        message
            += QStringLiteral("%1 of these are transfers. The matching entries in the other accounts will be "
                              "deleted too. This cannot be undone.")
                   .arg(transfers);
    } else {
        message += QStringLiteral("This cannot be undone.");
    }
    return message;
}

QString deleteSplitLineMessage(bool reconciled, const QString& account, qint64 totalBefore, qint64 totalAfter)
{
    // The flag becomes a count of 1 or 0, which picks the helper's singular sentence or its empty
    // text. The single arg call with three texts fills all markers in one pass, so an account name
    // that contains "%2" is shown unchanged.
    return reconciledWarning(reconciled ? 1 : 0)
        + QStringLiteral("This entry is one line of a split transaction in “%1”. That line leaves the split, "
                         "whose total changes from %2 to %3; the split's other lines stay. This cannot be "
                         "undone.")
              .arg(account, Money::formatWithSymbol(totalBefore), Money::formatWithSymbol(totalAfter));
}

QString massEditStatus(int changed, int skipped)
{
    QString status = QStringLiteral("Changed %1 transactions.").arg(changed);
    // Without skipped transactions the second sentence is left out.
    if (skipped >= 1)
        status += QStringLiteral(" Skipped %1 that can't transfer to their own account.").arg(skipped);
    return status;
}

} // namespace vesmor::RegisterTexts
