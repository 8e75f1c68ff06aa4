/*
 * Builds the short texts of the cards from counts, transactions and reminders. Where a text may
 * have nothing to say, the function returns an empty optional instead of an empty string, so that
 * the caller can drop the line altogether.
 */
#include "home/HomeTexts.h"

#include "core/Money.h"
#include "home/Reminders.h"

namespace vesmor::HomeTexts {

namespace {

// Both wordings are passed whole because they can differ by more than an "s", as the two for price
// changes do.
std::optional<QString> line(int count, const QString& singular, const QString& plural)
{
    if (count == 0)
        return std::nullopt;
    if (count == 1)
        return QStringLiteral("1 ") + singular;
    return QString::number(count) + u' ' + plural;
}

} // namespace

QStringList insightLines(const InsightSummary& summary)
{
    // The order of this array is the order of the lines shown; it is not the order of
    // InsightKinds::all(). With 2 duplicates and 1 recurring payment, the two middle entries are
    // empty and two lines remain.
    const std::optional<QString> lines[] = {
        line(summary.duplicates, QStringLiteral("possible duplicate transaction"),
            QStringLiteral("possible duplicate transactions")),
        line(summary.priceChanges, QStringLiteral("price increase or change detected"),
            QStringLiteral("price changes detected")),
        line(summary.unusual, QStringLiteral("unusual repeat charge"),
            QStringLiteral("unusual repeat charges")),
        line(summary.recurring, QStringLiteral("recurring payment you could schedule"),
            QStringLiteral("recurring payments you could schedule")),
    };
    QStringList kept;
    for (const std::optional<QString>& text : lines) {
        if (text)
            kept << *text;
    }
    return kept;
}

std::optional<QString> insightNote(const InsightSummary& summary)
{
    if (summary.total() <= 0)
        return std::nullopt;
    return QString::number(summary.total()) + QStringLiteral(" to look at");
}

QString recentTitle(const Txn& txn)
{
    // Only a truly empty payee falls through to the category; one made of spaces is returned as it
    // is.
    if (!txn.payee.isEmpty())
        return txn.payee;
    const QString category = txn.categoryDisplay();
    return category.isEmpty() ? QStringLiteral("(no payee)") : category;
}

QString recentSubtitle(const Txn& txn)
{
    return txn.displayDate() + QStringLiteral(" \u00b7 ") + txn.accountName;
}

std::optional<QString> moreReminders(qsizetype count, qsizetype shown)
{
    // This check also keeps the difference below from being zero or negative: 5 reminders with 5
    // shown give nothing, 6 give "+ 1 more".
    if (count <= shown)
        return std::nullopt;
    return QStringLiteral("+ ") + QString::number(count - shown) + QStringLiteral(" more");
}

QString reminderLine(const Reminder& reminder)
{
    return reminder.payee + QStringLiteral(": ") + Money::formatWithSymbol(reminder.cents);
}

} // namespace vesmor::HomeTexts
