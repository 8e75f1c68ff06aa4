#pragma once

#include "core/AccountKind.h"
#include "core/Models.h"

#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

// The titles of the money-out and money-in columns of a register.
struct AmountTitles {
    QString out;
    QString in;

    bool operator==(const AmountTitles&) const = default;
};

// The texts a register shows about its rows and its selection.
namespace RegisterTexts {

// "Charge"/"Payment" for cards, credit lines, liabilities and loans; "Decrease"/"Increase" for
// an asset; "Payment"/"Deposit" otherwise, also for all accounts (no kind).
AmountTitles amountTitles(std::optional<AccountKind> kind);

// A number of listed things: "1 item", "12 items".
QString itemCount(qsizetype count);

// The count above the list: "12 items (-1,234.50)" for the shown stored rows and their total,
// "12 items (1 selected -20.00)" for the current row, "12 items (3 selected -60.00)" for a
// selection of several.
// A total past the 64-bit range, given as nothing, reads "Too large": never a wrapped amount.
QString countText(int storedRows, std::optional<qint64> storedTotal);
QString countText(int storedRows, std::optional<qint64> selectedCents, int selectedCount);

// The spoken description of a row: day, payee, category or transfer, amount, check number,
// status, balance (when shown), memo and tags, joined with ", ".
QString spokenSummary(const Txn& row, std::optional<qint64> balance);

// The titles of the context menu's items that count what they act on.
QString editTitle(int selectedCount);
QString duplicateTitle(int storedCount);
QString statusMenuTitle(int selectedCount);

// The confirmation before deleting `count` stored transactions: its title, its button and its
// message, which warns about `reconciled` rows and the `transfers` partners that go too.
QString deleteTitle(int count);
QString deleteButton(int count);
QString deleteMessage(int count, int reconciled, int transfers);
// The confirmation for one row that answers a line of a split in another account: only that
// line leaves its split, whose total changes.
QString deleteSplitLineMessage(bool reconciled, const QString& account, qint64 totalBefore, qint64 totalAfter);

// The status line after a mass edit.
QString massEditStatus(int changed, int skipped);

} // namespace RegisterTexts

} // namespace vesmor
