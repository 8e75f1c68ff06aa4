/*
 * Words, checks and saves the planned income sources. The dialog's path is checkIncomeSource(),
 * which settles the amount or names the problem, then saveIncomeSource(), which writes the cents
 * it is handed. The card's path is budgetIncomeLine(), which turns a finished row into text and
 * tone without touching the store.
 */
#include "budget/BudgetIncome.h"

#include "budget/BudgetActuals.h"
#include "core/Blanks.h"
#include "core/Money.h"
#include "database/Database.h"
#include "store/AppStore.h"

namespace vesmor {

namespace IncomeFreqs {

QString title(IncomeFreq freq)
{
    switch (freq) {
    case IncomeFreq::weekly:
        return QStringLiteral("Weekly");
    case IncomeFreq::biweekly:
        return QStringLiteral("Every 2 Weeks");
    case IncomeFreq::quarterly:
        return QStringLiteral("Every quarter");
    case IncomeFreq::annual:
        return QStringLiteral("Every year");
    case IncomeFreq::once:
        return QStringLiteral("One time");
    case IncomeFreq::monthly:
        break;
    }
    return QStringLiteral("Every month");
}

// Weekly and every-two-weeks income share one wording because their amounts are averaged to a
// month.
QString perWord(IncomeFreq freq)
{
    switch (freq) {
    case IncomeFreq::weekly:
    case IncomeFreq::biweekly:
        return QStringLiteral("a month (avg.)");
    case IncomeFreq::quarterly:
        return QStringLiteral("a quarter");
    case IncomeFreq::annual:
        return QStringLiteral("a year");
    case IncomeFreq::once:
        return QStringLiteral("one time");
    case IncomeFreq::monthly:
        break;
    }
    return QStringLiteral("a month");
}

// Only quarterly and yearly income cover a longer span; the rest, one-time income included, read
// as this month.
QString periodWord(IncomeFreq freq)
{
    switch (freq) {
    case IncomeFreq::quarterly:
        return QStringLiteral("this quarter");
    case IncomeFreq::annual:
        return QStringLiteral("this year");
    default:
        break;
    }
    return QStringLiteral("this month");
}

} // namespace IncomeFreqs

BudgetIncomeLine budgetIncomeLine(const BudgetIncomeRow& row)
{
    const BudgetIncomeSource& source = row.source;
    BudgetIncomeLine line;
    line.hasSource = !source.category.isEmpty() || !source.payeeMatch.isEmpty();
    line.differenceCents = row.actualCents - row.expectedCents;
    // A payee text takes precedence over the category when the source has both.
    const QString detail = source.payeeMatch.isEmpty()
        ? source.category
        : QStringLiteral("deposits from “") + source.payeeMatch + QStringLiteral("”");
    line.subtitle = IncomeFreqs::title(source.freq);
    if (row.isPeriodic())
        line.subtitle += QStringLiteral(" · ") + Money::formatWithSymbol(row.monthlyCents)
            + QStringLiteral(" a month in the plan");
    if (!detail.isEmpty())
        line.subtitle += QStringLiteral(" · ") + detail;
    // Being short is only final once the period ends. With 3,000.00 expected and 2,500.00
    // received, the line waits with "still to come" while the period runs; after that the
    // difference of -500.00 takes the negative tone.
    if (line.differenceCents >= 0 || row.periodEnds) {
        line.note = row.isPeriodic() ? QStringLiteral("so far") : QString();
    } else {
        line.waiting = true;
        line.note = QStringLiteral("still to come");
    }
    if (!line.waiting && line.differenceCents < 0)
        line.differenceTone = BudgetTone::negative;
    else if (!line.waiting && line.differenceCents > 0)
        line.differenceTone = BudgetTone::positive;
    return line;
}

QString incomeCalcHint(const QString& amount, IncomeFreq freq)
{
    QString hint = QStringLiteral(
        "You can type a calculation, like 1,200 × 2, or start with = to calculate right in the box.");
    // Empty for a plain amount, so the hint then goes straight on to the averaging sentence, if
    // there is one.
    hint += calculationResultText(amount);
    if (freq == IncomeFreq::weekly)
        hint += QStringLiteral(" Weekly income is averaged over the year (52 deposits ÷ 12 months).");
    else if (freq == IncomeFreq::biweekly)
        hint += QStringLiteral(" Every-2-weeks income is averaged over the year (26 deposits ÷ 12 months).");
    return hint;
}

// Reports the first problem found, the name before the amount, and writes nothing. When `cents` is
// set, `problem` is empty.
IncomeSourceCheck checkIncomeSource(AppStore& store, const IncomeSourceFields& fields)
{
    const QString name = Blanks::trimmed(fields.name);
    const QString payee = Blanks::trimmed(fields.payee);
    const QString amount = Blanks::trimmed(fields.amount);
    if (name.isEmpty())
        return {std::nullopt, QStringLiteral("Enter a name for this income.")};
    // A blank amount is looked up only when there is a payee text to match; a lookup that finds
    // nothing is a problem of its own, not an amount of zero.
    if (amount.isEmpty() && !payee.isEmpty()) {
        if (const std::optional<qint64> latest = budgetLatestPayeeDeposit(store, payee))
            return {latest, {}};
        return {std::nullopt,
            QStringLiteral("No deposits have a payee containing “") + payee
                + QStringLiteral("”. Check the text, or enter an amount.")};
    }
    const std::optional<qint64> cents = Money::parse(fields.amount);
    // Zero is accepted, a negative amount is not. The advice to leave the amount blank is given
    // only with a payee text, since a blank one is looked up only then.
    if (!cents || *cents < 0)
        return {std::nullopt,
            payee.isEmpty() ? QStringLiteral("Enter an amount of zero or more, like 3,200.00.")
                            : QStringLiteral("Enter an amount of zero or more, or leave it blank to use your "
                                             "latest matching deposit.")};
    return {cents, {}};
}

// fields.amount is not read here: `cents` is stored as it comes, so the caller has to run
// checkIncomeSource() first and pass its result.
bool saveIncomeSource(AppStore& store, const BudgetIncomeSheetMode& mode, const BudgetMonth& month,
    const IncomeSourceFields& fields, qint64 cents)
{
    Database* db = store.db();
    if (!db) {
        store.setErrorMessage(QStringLiteral("No data file is open."));
        return false;
    }
    const QString name = Blanks::trimmed(fields.name);
    const QString payee = Blanks::trimmed(fields.payee);
    const QString freq = IncomeFreqs::rawValue(fields.freq);
    const QString key = month.key();
    const bool done = store.attempt([&] {
        // The commit comes last, so that ending the old row and inserting its continuation take
        // effect together.
        Database::Transaction tx(*db);
        // A new source is stored without an end month.
        if (!mode.source) {
            db->run("INSERT INTO budget_income(name, category, cents, freq, start_month, payee_match) VALUES "
                    "(?,?,?,?,?,?)",
                {name, fields.category, cents, freq, key, payee});
        } else if (mode.source->startMonth >= key) {
            // The source has no months before `month`, so changing the row rewrites nothing
            // earlier; its start and end stay as they are.
            db->run("UPDATE budget_income SET name = ?, category = ?, cents = ?, freq = ?, payee_match = ? "
                    "WHERE id = ?",
                {name, fields.category, cents, freq, payee, mode.source->id});
        } else {
            // Earlier months keep their old figures this way. A source from January changed in May
            // ends its old row at May and starts the new one at May, so code reading these rows
            // must treat the end month as excluded or May counts twice. The new row takes over the
            // old end.
            db->run("UPDATE budget_income SET end_month = ? WHERE id = ?", {key, mode.source->id});
            db->run("INSERT INTO budget_income(name, category, cents, freq, start_month, end_month, "
                    "payee_match)\n"
                    "VALUES (?,?,?,?,?,?,?)",
                {name, fields.category, cents, freq, key, mode.source->endMonth, payee});
        }
        tx.commit();
    });
    // Only a completed write raises the revision; after a failed one the data is as it was.
    if (done)
        store.bumpRevision();
    return done;
}

} // namespace vesmor
