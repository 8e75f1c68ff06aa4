/*
 * Converts between what the editor's cells show and what is stored, and decides whether a draft
 * can be saved. finish() is the gate: it reads the two cells through amount(), adds up the split
 * lines with sums that cannot wrap, and returns either a tidied copy of the draft or an error
 * sentence. No state is kept between calls.
 */
#include "editor/EditorRules.h"

#include "core/Blanks.h"
#include "core/Money.h"
#include "editor/SplitAllocation.h"

#include <QStringList>

namespace vesmor::EditorRules {

namespace {

// A blank cell is no amount at all, which counts as 0.
std::optional<qint64> cellAmount(const QString& text)
{
    const QString trimmed = Blanks::trimmed(text);
    if (trimmed.isEmpty())
        return 0;
    return Money::parse(trimmed);
}

qint64 magnitude(qint64 cents)
{
    return cents < 0 ? -cents : cents;
}

bool isBlankAmount(const QString& text)
{
    return Blanks::trimmed(text).isEmpty();
}

// Kept when it says anything: a category, a transfer or an amount other than 0.
bool saysSomething(const SplitDraft& line)
{
    return !Blanks::trimmed(line.category).isEmpty() || !line.transfer.isEmpty()
        || Money::parse(line.amountText).value_or(0) != 0;
}

} // namespace

// -1250 cents gives the Payment "12.50" and an empty Deposit; 1250 cents gives the reverse.
AmountTexts amountTexts(qint64 cents)
{
    if (cents < 0)
        return {Money::formatEditable(-cents), QString()};
    if (cents > 0)
        return {QString(), Money::formatEditable(cents)};
    return {};
}

// One unreadable cell makes the whole amount missing, even when the other reads well. A Payment of
// "-5" and a Deposit of "20" give 2000 - 500 = 1500 cents.
std::optional<qint64> amount(const QString& payment, const QString& deposit)
{
    const std::optional<qint64> out = cellAmount(payment);
    const std::optional<qint64> in = cellAmount(deposit);
    if (!out || !in)
        return std::nullopt;
    return magnitude(*in) - magnitude(*out);
}

QString splitsDoNotAddUp(qint64 unallocated)
{
    return QStringLiteral("Split lines must add up to the amount. Unallocated: ") + Money::format(unallocated)
        + u'.';
}

Finished finish(const TxnDraft& draft, const QString& payment, const QString& deposit)
{
    const std::optional<qint64> total = amount(payment, deposit);
    if (!total)
        return {std::nullopt, QStringLiteral("Payment and Deposit must be numbers."), false};

    // A line read as 0 because its amount could not be read would store money the user never
    // meant, so an unreadable line amount is refused like an unreadable payment.
    qint64 sum = 0;
    for (const SplitDraft& line : draft.splits) {
        const std::optional<qint64> cents = Money::parse(line.amountText);
        if (!cents && !isBlankAmount(line.amountText))
            return {std::nullopt, QStringLiteral("Split line amounts must be numbers."), true};
        sum = SplitAllocation::plus(sum, cents.value_or(0));
    }
    // With a total of -5000 and lines of -3000 and -1000, the message reports -1000 cents as
    // unallocated. A draft without lines skips the check, as its sum is 0 whatever the total.
    if (!draft.splits.isEmpty() && sum != *total)
        return {std::nullopt, splitsDoNotAddUp(SplitAllocation::minus(*total, sum)), true};

    // The caller's draft is left alone. Dropping lines from the copy cannot upset the sum just
    // checked, because a dropped line has a blank or zero amount.
    TxnDraft finished = draft;
    finished.amountCents = *total;
    finished.splits.clear();
    for (const SplitDraft& line : draft.splits) {
        if (saysSomething(line))
            finished.splits << line;
    }
    return {finished, QString(), false};
}

QString transferOf(const QString& category)
{
    return splitCategoryText(category).transfer;
}

QString categoryOfTransfer(const QString& account)
{
    return account.isEmpty() ? QString() : u'[' + account + u']';
}

std::optional<bool> checkStep(const QString& typed)
{
    const QString trimmed = Blanks::trimmed(typed);
    if (trimmed == u"+" || trimmed == u"=")
        return true;
    if (trimmed == u"-")
        return false;
    return std::nullopt;
}

QString editSignature(const TxnDraft& draft, const QString& payment, const QString& deposit)
{
    QStringList lines;
    for (const SplitDraft& line : draft.splits)
        lines << line.category + line.tag + line.transfer + line.memo + line.amountText;
    // Written in seconds with three decimals, so 1500 ms reads "1.500"; an invalid date counts as
    // 0.
    const double seconds = draft.date.isValid() ? double(draft.date.toMSecsSinceEpoch()) / 1000.0 : 0.0;
    return QStringList {QString::number(seconds, 'f', 3), draft.checkNo, draft.payee, draft.memo,
        draft.category, draft.tag, payment, deposit, draft.cleared, lines.join(u';'),
        draft.attachment.value_or(QString()),
        draft.removeAttachment ? QStringLiteral("1") : QStringLiteral("0")}
        .join(u'|');
}

void clearAllSplits(TxnDraft& draft)
{
    // Without lines the draft keeps its own category and tag. Otherwise the first line's transfer
    // goes before its category and is written back in the "[Name]" form.
    if (!draft.splits.isEmpty()) {
        const SplitDraft& first = draft.splits.constFirst();
        draft.category = first.transfer.isEmpty() ? first.category : categoryOfTransfer(first.transfer);
        draft.tag = first.tag;
    }
    draft.splits.clear();
}

} // namespace vesmor::EditorRules
