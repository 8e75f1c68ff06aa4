#pragma once

#include "core/Models.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace vesmor {

class AppStore;

// One editable split line. The id only tells lines apart inside the editor: every line made,
// even from the same stored row, gets a fresh one, so two readings of a row never compare equal.
struct SplitDraft {
    QUuid id = QUuid::createUuid();
    QString category;
    QString tag;
    QString transfer; // account name without brackets; "" for none
    QString memo;
    QString amountText; // as typed: a plain amount or an expression, read only when saving
    bool isAuto = false; // added by the split editor to hold the unallocated rest
    QString autoText; // what the split editor last wrote into that line

    bool operator==(const SplitDraft&) const = default;
};

// The editable copy of a transaction. A whole-transaction transfer lives only in the category
// text as "[Account]". The three attachment fields describe changes to make on saving, never
// the stored state.
struct TxnDraft {
    std::optional<qint64> id; // none for a transaction not stored yet
    qint64 accountID = 0;
    QDateTime date; // only its local calendar day is stored
    QString checkNo;
    QString payee;
    QString memo;
    QString category;
    QString tag;
    qint64 amountCents = 0;
    QString cleared;
    QList<SplitDraft> splits; // empty: not a split transaction
    std::optional<QString> attachment; // path of a file to attach on saving
    bool removeAttachment = false;
    std::optional<qint64> attachmentFromSchedule; // series whose attachment is copied on saving
};

// Category and transfer read from a draft's category text; at most one is non-empty.
struct CategoryText {
    QString category;
    QString transfer;
    bool operator==(const CategoryText&) const = default;
};

// A new, empty transaction of the account, dated now.
TxnDraft blankDraft(qint64 accountID);

// The draft of a stored row as the file holds it now (the row given, when the file has it no
// longer), with its split lines when it has any. A day text that does not read as a date gives a
// draft dated now.
TxnDraft draftFor(AppStore& store, const Txn& shown);

// The stored split lines of a transaction in stored order; empty on any failure.
QList<SplitLine> splitLines(AppStore& store, qint64 txnID);

// "[Savings]" (blanks around allowed) is a transfer to Savings; anything else a category path.
CategoryText splitCategoryText(const QString& text);

// The amount text of a split line in cents: a plain amount, else an expression, else 0.
qint64 splitAmountCents(const QString& text);

// A day text "yyyy-MM-dd" as the start of that local day; nothing when it is not a day.
std::optional<QDateTime> startOfDay(const QString& dayText);

} // namespace vesmor
