/*
 * Keeps the split lines of a transaction in step with its total. The sums go through plus() and
 * minus(), which stop at the 64-bit limits, and unallocated() uses them to find what the lines
 * leave over. settle() looks after the automatic line and recognises a user's change by comparing
 * the line with autoText, the text last written into it.
 */
#include "editor/SplitAllocation.h"

#include "core/Blanks.h"
#include "core/Money.h"

#include <limits>

namespace vesmor::SplitAllocation {

namespace {

bool untouchedAuto(const SplitDraft& line)
{
    return line.amountText == line.autoText && Blanks::trimmed(line.category).isEmpty() && line.tag.isEmpty()
        && line.memo.isEmpty() && line.transfer.isEmpty();
}

SplitDraft autoLine(const QString& text)
{
    SplitDraft line;
    line.amountText = text;
    line.autoText = text;
    line.isAuto = true;
    return line;
}

int signOf(qint64 cents)
{
    return cents > 0 ? 1 : (cents < 0 ? -1 : 0);
}

} // namespace

qint64 plus(qint64 a, qint64 b)
{
    qint64 result = 0;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (qAddOverflow(a, b, &result))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return result;
}

qint64 minus(qint64 a, qint64 b)
{
    qint64 result = 0;
    // A difference overflows upwards only when b is negative: the maximum minus -1 stays at the
    // maximum.
    if (qSubOverflow(a, b, &result))
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return result;
}

qint64 sum(const QList<SplitDraft>& lines)
{
    qint64 total = 0;
    for (const SplitDraft& line : lines)
        total = plus(total, splitAmountCents(line.amountText));
    return total;
}

qint64 unallocated(const QList<SplitDraft>& lines, std::optional<qint64> total)
{
    return minus(total.value_or(0), sum(lines));
}

void startSplit(TxnDraft& draft, std::optional<qint64> total)
{
    SplitDraft line;
    const CategoryText target = splitCategoryText(draft.category);
    line.category = target.category;
    line.transfer = target.transfer;
    line.tag = draft.tag;
    line.amountText = Money::formatEditable(total.value_or(0));
    draft.splits = {line};
    // The line carries both from here on; EditorRules::clearAllSplits() moves them back.
    draft.category.clear();
    draft.tag.clear();
}

QUuid addLine(QList<SplitDraft>& lines, const QUuid& after, std::optional<qint64> total)
{
    SplitDraft line;
    // Worked out before the new line goes in: a total of 5000 with 3000 in the lines gives it
    // "20.00".
    const qint64 rest = unallocated(lines, total);
    if (rest != 0)
        line.amountText = Money::formatEditable(rest);
    qsizetype at = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).id == after) {
            at = i + 1;
            break;
        }
    }
    lines.insert(at, line);
    return line.id;
}

bool settle(QList<SplitDraft>& lines, std::optional<qint64> total)
{
    if (!total || *total == 0 || lines.isEmpty())
        return false;
    // Works on a copy, so that the comparison at the end can tell whether anything changed.
    QList<SplitDraft> settled = lines;
    // Comes before the sum below, which must count a line the user has taken over as an entered
    // one.
    for (SplitDraft& line : settled) {
        if (line.isAuto && !untouchedAuto(line))
            line.isAuto = false;
    }
    qint64 allocated = 0;
    for (const SplitDraft& line : settled) {
        if (!line.isAuto)
            allocated = plus(allocated, splitAmountCents(line.amountText));
    }
    const qint64 remainder = minus(*total, allocated);
    const QString text = Money::formatEditable(remainder);
    // A total of -5000 with -3000 entered leaves -2000, which goes into the automatic line. With
    // -6000 entered the rest is 1000, of the other sign, and an existing automatic line is
    // removed.
    const bool needed = remainder != 0 && signOf(remainder) == signOf(*total);

    qsizetype autoAt = -1;
    for (qsizetype i = 0; i < settled.size(); ++i) {
        if (settled.at(i).isAuto) {
            autoAt = i;
            break;
        }
    }
    if (autoAt >= 0 && needed) {
        settled[autoAt].amountText = text;
        settled[autoAt].autoText = text;
    } else if (autoAt >= 0) {
        settled.removeAt(autoAt);
    } else if (needed) {
        settled << autoLine(text);
    }
    if (settled == lines)
        return false;
    lines = settled;
    return true;
}

} // namespace vesmor::SplitAllocation
