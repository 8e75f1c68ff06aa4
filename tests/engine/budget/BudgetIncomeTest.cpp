/*
 * Checks income from three sides: the line shown for a source, the hint for its amount box, and
 * the saving of a source. The first two work on values built in memory; the saving tests run on a
 * real store and compare whole budget_income rows. Saving has two steps: checkIncomeSource turns
 * the typed fields into cents or a problem text, and saveIncomeSource takes the cents as a
 * separate argument and writes them.
 */
#include "BudgetFixture.h"

#include "budget/BudgetIncome.h"

#include "support/ScratchSettings.h"

using namespace vesmor;

namespace {

BudgetIncomeRow incomeRow(IncomeFreq freq, qint64 expected, qint64 actual, bool periodEnds,
    const QString& category = {}, const QString& payee = {})
{
    BudgetIncomeRow row;
    row.source.name = "Pay";
    row.source.freq = freq;
    row.source.category = category;
    row.source.payeeMatch = payee;
    row.expectedCents = expected;
    row.actualCents = actual;
    // Only a quarterly amount is spread: 300000 / 3 = 100000, the $1,000.00 a month in the
    // subtitles below. A weekly row keeps its full amount, as its subtitle shows no monthly
    // figure.
    row.monthlyCents = freq == IncomeFreq::quarterly ? expected / 3 : expected;
    row.periodEnds = periodEnds;
    return row;
}

TEST(BudgetIncomeLine, SubtitlesNotesAndColours)
{
    test::ScratchSettings settings;
    // The two quarterly rows differ only in periodEnds. With 0 of 300000 received, a running
    // quarter is waiting and has no tone, while a finished one is negative. A difference of
    // exactly 0 has no tone either.
    const struct {
        const char* name;
        BudgetIncomeRow row;
        bool hasSource;
        const char* subtitle;
        const char* note;
        bool waiting;
        std::optional<BudgetTone> tone;
    } cases[] = {
        {"nothing to count by", incomeRow(IncomeFreq::monthly, 1000, 0, true), false, "Every month", "",
            false, BudgetTone::negative},
        {"payee before category", incomeRow(IncomeFreq::monthly, 1000, 1200, true, "Salary", "ACME"), true,
            "Every month · deposits from “ACME”", "", false, BudgetTone::positive},
        {"exactly as expected", incomeRow(IncomeFreq::weekly, 1000, 1000, true, "Salary"), true,
            "Weekly · Salary", "", false, std::nullopt},
        {"quarter still running", incomeRow(IncomeFreq::quarterly, 300000, 0, false, "Salary"), true,
            "Every quarter · $1,000.00 a month in the plan · Salary", "still to come", true, std::nullopt},
        {"quarter over", incomeRow(IncomeFreq::quarterly, 300000, 0, true, "Salary"), true,
            "Every quarter · $1,000.00 a month in the plan · Salary", "so far", false, BudgetTone::negative},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BudgetIncomeLine line = budgetIncomeLine(c.row);
        EXPECT_EQ(line.hasSource, c.hasSource);
        EXPECT_EQ(line.subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(line.note, QString::fromUtf8(c.note));
        EXPECT_EQ(line.waiting, c.waiting);
        EXPECT_EQ(line.differenceTone, c.tone);
        EXPECT_EQ(line.differenceCents, c.row.actualCents - c.row.expectedCents);
    }
}

TEST(BudgetIncomeHint, CalculationsAndAveraging)
{
    test::ScratchSettings settings;
    const QString base = QStringLiteral(
        "You can type a calculation, like 1,200 × 2, or start with = to calculate right in the box.");
    // A leading = leaves the result as it is, and a lone -5 is a plain number rather than a
    // calculation, so it shows no result.
    EXPECT_EQ(incomeCalcHint("1,200 × 2", IncomeFreq::monthly), base + "  = 2,400.00");
    EXPECT_EQ(incomeCalcHint("=1,200 × 2", IncomeFreq::monthly), base + "  = 2,400.00");
    EXPECT_EQ(incomeCalcHint("-5", IncomeFreq::monthly), base);
    EXPECT_EQ(incomeCalcHint("", IncomeFreq::weekly),
        base + " Weekly income is averaged over the year (52 deposits ÷ 12 months).");
    EXPECT_EQ(incomeCalcHint("", IncomeFreq::biweekly),
        base + " Every-2-weeks income is averaged over the year (26 deposits ÷ 12 months).");
}

class BudgetIncomeSave : public test::BudgetFixture {
protected:
    QStringList sources()
    {
        return rows(
            "SELECT name, category, cents, freq, start_month, end_month, payee_match FROM budget_income "
            "ORDER BY id");
    }
};

TEST_F(BudgetIncomeSave, FieldsAreCheckedBeforeAnyWrite)
{
    txn("2024-03-01", 150000, "", "SSA TREAS 310");
    txn("2024-04-01", 152000, "", "ssa treas 310");
    // The newest match is money going out, so a blank amount must skip it and take the 152000 of
    // April 1. The payees differ in case because matching has to ignore it.
    txn("2024-04-15", -2000, "", "SSA TREAS fee");
    // A blank name is refused even with a good amount. A blank amount is allowed only with a payee
    // text, which is trimmed before it is searched for and quoted in the message; a typed 0 counts
    // as an amount.
    const struct {
        const char* name;
        const char* payee;
        const char* amount;
        std::optional<qint64> cents;
        const char* problem;
    } cases[] = {
        {"  ", "", "10", std::nullopt, "Enter a name for this income."},
        {"Pension", "", "", std::nullopt, "Enter an amount of zero or more, like 3,200.00."},
        {"Pension", "", "-1", std::nullopt, "Enter an amount of zero or more, like 3,200.00."},
        {"Pension", "SSA", "-1", std::nullopt,
            "Enter an amount of zero or more, or leave it blank to use your latest matching deposit."},
        {"Pension", " NOBODY ", "", std::nullopt,
            "No deposits have a payee containing “NOBODY”. Check the text, or enter an amount."},
        {"Pension", "Ssa Treas", " ", 152000, ""},
        {"Pension", "", "0", 0, ""},
        {"Pension", "", "=1,200 × 2", 240000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.payee + "/" + c.amount);
        const IncomeSourceCheck check = checkIncomeSource(*store,
            IncomeSourceFields {QString::fromUtf8(c.name), {}, QString::fromUtf8(c.payee),
                IncomeFreq::monthly, QString::fromUtf8(c.amount)});
        // In each case one of the two is filled: cents with an empty problem, or a problem without
        // cents.
        EXPECT_EQ(check.cents, c.cents);
        EXPECT_EQ(check.problem, QString::fromUtf8(c.problem));
    }
}

TEST_F(BudgetIncomeSave, AddingEditingInPlaceAndEditingFromALaterMonth)
{
    const int before = store->revision();
    const IncomeSourceFields fields {" Salary ", "Income:Salary", " ACME ", IncomeFreq::biweekly, "2,000"};
    // Name and payee text are trimmed on the way into the row, and the whole save moves the
    // revision by one.
    EXPECT_TRUE(saveIncomeSource(*store, BudgetIncomeSheetMode::add(), month("2024-03"), fields, 200000));
    EXPECT_EQ(store->revision(), before + 1);
    EXPECT_EQ(sources(), QStringList {"Salary|Income:Salary|200000|biweekly|2024-03||ACME"});

    BudgetIncomeSource source = plan().income.first();
    source.endMonth = "2025-01";
    // The end month is set in the file and in the copy alike, so the edit starts from a source
    // that matches its row.
    sql("UPDATE budget_income SET end_month = '2025-01'");
    IncomeSourceFields changed = fields;
    changed.freq = IncomeFreq::monthly;
    // Editing from the month the source starts in rewrites its one row. The text in the fields
    // still says 2,000 but 210000 is stored, so the last argument decides the amount.
    EXPECT_TRUE(
        saveIncomeSource(*store, BudgetIncomeSheetMode::edit(source), month("2024-03"), changed, 210000));
    EXPECT_EQ(sources(), QStringList {"Salary|Income:Salary|210000|monthly|2024-03|2025-01|ACME"});

    // Read again, because the copy still holds the biweekly 200000 from before the edit.
    source = plan().income.first();
    // A later month splits the source: the old row now ends at 2024-06 and keeps its 210000, and a
    // new row runs from there to the former end, 2025-01. The months before June therefore keep
    // their expected income.
    EXPECT_TRUE(
        saveIncomeSource(*store, BudgetIncomeSheetMode::edit(source), month("2024-06"), changed, 220000));
    EXPECT_EQ(sources(),
        (QStringList {"Salary|Income:Salary|210000|monthly|2024-03|2024-06|ACME",
            "Salary|Income:Salary|220000|monthly|2024-06|2025-01|ACME"}));
}

TEST_F(BudgetIncomeSave, AFailedWriteChangesNothingAndSaysSo)
{
    saveIncomeSource(*store, BudgetIncomeSheetMode::add(), month("2024-03"),
        IncomeSourceFields {"Salary", {}, {}, IncomeFreq::monthly, "100"}, 10000);
    const BudgetIncomeSource source = plan().income.first();
    // Only inserts fail from here on, so the update that ends the old row can still go through and
    // has to be undone.
    failOn("INSERT ON budget_income");
    const int before = store->revision();
    EXPECT_FALSE(saveIncomeSource(*store, BudgetIncomeSheetMode::edit(source), month("2024-06"),
        IncomeSourceFields {"Salary", {}, {}, IncomeFreq::monthly, "200"}, 20000));
    // The ending of the old row went back with the failed insert.
    EXPECT_EQ(sources(), QStringList {"Salary||10000|monthly|2024-03||"});
    EXPECT_EQ(store->revision(), before);
    EXPECT_EQ(store->errorMessage(), "forced failure");

    // This store was never started, so there is no database to write to; the save must report that
    // through errorMessage.
    AppStore closed;
    EXPECT_FALSE(saveIncomeSource(closed, BudgetIncomeSheetMode::add(), month("2024-03"),
        IncomeSourceFields {"Salary", {}, {}, IncomeFreq::monthly, "100"}, 10000));
    EXPECT_EQ(closed.errorMessage(), "No data file is open.");
}

} // namespace
