#pragma once

#include "editor/TxnDraft.h"

#include <QString>

#include <optional>

// The rules of the inline transaction editor that need no widget: its two amount texts, the
// checks before a draft is handed on, what counts as a change, and Clear all splits.
namespace vesmor::EditorRules {

// The Payment and Deposit texts of a stored amount: the magnitude, without grouping, in the
// cell its sign calls for; 0 leaves both empty.
struct AmountTexts {
    QString payment;
    QString deposit;
    bool operator==(const AmountTexts&) const = default;
};
AmountTexts amountTexts(qint64 cents);

// Deposit minus payment, each a plain amount or a calculation, a typed sign ignored; a blank
// cell counts as 0. Nothing when either cell does not read.
std::optional<qint64> amount(const QString& payment, const QString& deposit);

// What a save makes of the editor's state: the finished draft to store, or the sentence that
// says why not (shown in the editor's bar; `showSplits` also opens its Splits tab).
struct Finished {
    std::optional<TxnDraft> draft;
    QString error;
    bool showSplits = false;
};
Finished finish(const TxnDraft& draft, const QString& payment, const QString& deposit);

// The message when the split lines and the amount differ by `unallocated` cents.
QString splitsDoNotAddUp(qint64 unallocated);

// The account a "[Name]" category text transfers to, else "".
QString transferOf(const QString& category);
// The category text of a transfer to `account`; "" (no transfer) gives an empty category.
QString categoryOfTransfer(const QString& account);

// A check number typed as "+" or "=" asks for the next number (true), "-" for the previous one
// (false); any other text is left as typed.
std::optional<bool> checkStep(const QString& typed);

// Changes whenever something the user could save changes; the same texts restored give the
// same signature again.
QString editSignature(const TxnDraft& draft, const QString& payment, const QString& deposit);

// Back to a plain transaction under the first line's category or transfer and tags; the other
// lines are dropped. The amount stays as typed.
void clearAllSplits(TxnDraft& draft);

} // namespace vesmor::EditorRules
