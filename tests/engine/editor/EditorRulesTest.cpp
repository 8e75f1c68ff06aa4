/*
 * Checks the rules that turn the editor's texts and split lines into a draft that can be saved,
 * without a data file. Payment and deposit texts become one signed amount in cents, and finish
 * either returns a completed draft or an error with a hint whether to show the splits. The split
 * tests follow a list of lines as it is started, settled against the total and extended. In that
 * list one automatic line holds what is left over, until the user changes it.
 */
#include "editor/EditorRules.h"
#include "editor/SplitAllocation.h"
#include "support/ScratchSettings.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vesmor;

namespace {

class EditorRulesTest : public ::testing::Test {
protected:
    test::ScratchSettings settings;

    // Amounts stay text, as typed, because reading them is part of what is tested. Without the
    // third argument the line is no transfer.
    static SplitDraft line(const QString& category, const QString& amount, const QString& transfer = {})
    {
        SplitDraft split;
        split.category = category;
        split.amountText = amount;
        split.transfer = transfer;
        return split;
    }
};

std::string show(const std::optional<qint64>& cents)
{
    return cents ? std::to_string(*cents) : "nothing";
}

} // namespace

TEST_F(EditorRulesTest, AmountTextsPutTheMagnitudeInTheCellOfItsSign)
{
    // A negative amount fills the first cell and a positive one the second, both without sign or
    // thousands comma. Zero leaves both blank, so it cannot be told from an amount not entered.
    EXPECT_EQ(EditorRules::amountTexts(-123456), (EditorRules::AmountTexts {"1234.56", ""}));
    EXPECT_EQ(EditorRules::amountTexts(123400), (EditorRules::AmountTexts {"", "1234.00"}));
    EXPECT_EQ(EditorRules::amountTexts(0), (EditorRules::AmountTexts {"", ""}));
}

TEST_F(EditorRulesTest, AmountIsDepositMinusPaymentWithTypedSignsIgnored)
{
    // The column decides the sign, so "-12.50" as a payment is still -1250. With both filled, 25
    // in and 10 out give 2500 - 1000 = 1500. One unreadable cell is enough to give no amount,
    // whereas blank cells count as zero.
    const struct {
        const char* payment;
        const char* deposit;
        const char* cents;
    } cases[] = {
        {"12.50", "", "-1250"},
        {"-12.50", "", "-1250"},
        {"", "=20+5", "2500"},
        {"1,234.56", "", "-123456"},
        {"=1/8", "", "-13"},
        {"", "", "0"},
        {"  ", "\t", "0"},
        {"10", "25", "1500"},
        {"abc", "", "nothing"},
        {"=2/0", "", "nothing"},
        {"=10000000*10000000", "", "nothing"},
        {"", "5x", "nothing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(EditorRules::amount(c.payment, c.deposit)), c.cents)
            << c.payment << " / " << c.deposit;
}

TEST_F(EditorRulesTest, FinishRefusesUnreadableAmountsAndSplitsThatDoNotAddUp)
{
    TxnDraft draft = blankDraft(1);
    // The amounts are read before the lines matter: the error concerns the two cells, so there is
    // no reason to open the splits.
    EditorRules::Finished result = EditorRules::finish(draft, "abc", "");
    EXPECT_FALSE(result.draft);
    EXPECT_EQ(result.error, "Payment and Deposit must be numbers.");
    EXPECT_FALSE(result.showSplits);

    // Positive lines on a payment count against it: -50.00 minus 50.00 leaves -100.00 unallocated.
    // Lines carry the sign of the money's direction, as the next case shows.
    draft.splits = {line("Food", "30"), line("Fuel", "20")};
    result = EditorRules::finish(draft, "50.00", "");
    EXPECT_FALSE(result.draft);
    EXPECT_EQ(result.error, "Split lines must add up to the amount. Unallocated: -100.00.");
    EXPECT_TRUE(result.showSplits);

    draft.splits = {line("Food", "-30"), line("Fuel", "-20")};
    result = EditorRules::finish(draft, "50.00", "");
    ASSERT_TRUE(result.draft);
    EXPECT_EQ(result.draft->amountCents, -5000);
    EXPECT_EQ(result.draft->splits, draft.splits);
    EXPECT_TRUE(result.error.isEmpty());
}

TEST_F(EditorRulesTest, FinishRefusesASplitLineWhoseAmountCannotBeRead)
{
    // Such a line would otherwise be stored as 0 and the money typed into it lost unseen.
    TxnDraft draft = blankDraft(1);
    draft.splits = {line("Food", "-50"), line("Fees", "abc")};
    const EditorRules::Finished result = EditorRules::finish(draft, "50", "");
    EXPECT_FALSE(result.draft);
    EXPECT_EQ(result.error, "Split line amounts must be numbers.");
    EXPECT_TRUE(result.showSplits);

    // A calculation without a result is refused like a word. The line is checked for being
    // readable first, so the error is not the one about adding up.
    draft.splits = {line("Food", "-50"), line("Fees", "=1/0")};
    EXPECT_EQ(EditorRules::finish(draft, "50", "").error, "Split line amounts must be numbers.");
}

TEST_F(EditorRulesTest, FinishDropsLinesThatSayNothing)
{
    TxnDraft draft = blankDraft(1);
    // A category or a transfer is enough to keep a line, even with a zero amount. The second and
    // fifth have neither and no amount, so three of the five remain.
    draft.splits = {
        line("Food", "-50"), line(" ", ""), line("Fees", "0"), line("", "0.00", "Savings"), line("", "  ")};
    const EditorRules::Finished result = EditorRules::finish(draft, "50", "");
    ASSERT_TRUE(result.draft);
    ASSERT_EQ(result.draft->splits.size(), 3);
    EXPECT_EQ(result.draft->splits[0].category, "Food");
    EXPECT_EQ(result.draft->splits[1].category, "Fees");
    EXPECT_EQ(result.draft->splits[2].transfer, "Savings");
}

TEST_F(EditorRulesTest, TransferReadsAndWritesTheBracketedCategory)
{
    EXPECT_EQ(EditorRules::transferOf(" [Savings] "), "Savings");
    // Blanks outside the brackets are trimmed, those inside belong to the name. "[ Savings ]"
    // therefore does not mean the account Savings.
    EXPECT_EQ(EditorRules::transferOf("[ Savings ]"), " Savings ");
    EXPECT_EQ(EditorRules::transferOf("[]"), "");
    EXPECT_EQ(EditorRules::transferOf("Food"), "");
    EXPECT_EQ(EditorRules::categoryOfTransfer("Savings"), "[Savings]");
    EXPECT_EQ(EditorRules::categoryOfTransfer(""), "");
}

TEST_F(EditorRulesTest, CheckStepOnlyForAPlusEqualsOrMinusAlone)
{
    // The result has three states: true for plus or equals, false for minus, and none when the
    // text is an ordinary entry such as "12+" that must be left alone.
    EXPECT_EQ(EditorRules::checkStep("+"), true);
    EXPECT_EQ(EditorRules::checkStep(" = "), true);
    EXPECT_EQ(EditorRules::checkStep("-"), false);
    EXPECT_EQ(EditorRules::checkStep("12+"), std::nullopt);
    EXPECT_EQ(EditorRules::checkStep(""), std::nullopt);
}

TEST_F(EditorRulesTest, SignatureFollowsWhatCanBeSavedAndNothingElse)
{
    TxnDraft draft = blankDraft(1);
    draft.splits = {line("Food", "-30"), line("Fuel", "-20")};
    const QString first = EditorRules::editSignature(draft, "50", "");

    // Row and account numbers, line ids and the automatic mark do not count as edits. The amount
    // enters through the two cell texts, so a change of amountCents alone makes no difference
    // either.
    TxnDraft other = draft;
    other.accountID = 7;
    other.id = 9;
    other.amountCents = 123;
    other.splits[0].id = QUuid::createUuid();
    other.splits[0].isAuto = true;
    EXPECT_EQ(EditorRules::editSignature(other, "50", ""), first);

    // The same categories against other amounts are a different edit, so the order of the lines'
    // contents matters.
    other = draft;
    std::swap(other.splits[0].category, other.splits[1].category);
    EXPECT_NE(EditorRules::editSignature(other, "50", ""), first);

    other = draft;
    other.splits[0].category = "Foo";
    other.splits[0].tag = "d";
    EXPECT_EQ(EditorRules::editSignature(other, "50", ""), first)
        << "parts of a line are joined without separators";

    EXPECT_NE(EditorRules::editSignature(draft, "50", "1"), first);
    other = draft;
    // One second is enough: the time of day counts along with the date.
    other.date = draft.date.addSecs(1);
    EXPECT_NE(EditorRules::editSignature(other, "50", ""), first);
    other = draft;
    other.removeAttachment = true;
    EXPECT_NE(EditorRules::editSignature(other, "50", ""), first);
    other = draft;
    other.attachment = "/tmp/receipt.pdf";
    EXPECT_NE(EditorRules::editSignature(other, "50", ""), first);
}

TEST_F(EditorRulesTest, ClearAllSplitsKeepsTheFirstLinesCategoryOrTransfer)
{
    TxnDraft draft = blankDraft(1);
    draft.splits = {line("Food", "-30"), line("Fuel", "-20")};
    draft.splits[0].tag = "work";
    EditorRules::clearAllSplits(draft);
    EXPECT_EQ(draft.category, "Food");
    EXPECT_EQ(draft.tag, "work");
    EXPECT_TRUE(draft.splits.isEmpty());

    // A transfer wins over a category on the same line and is written back in brackets. The draft
    // still holds the tag from the first half, so this also shows that the line's empty tag
    // replaces it.
    draft.splits = {line("Ignored", "-30", "Savings")};
    EditorRules::clearAllSplits(draft);
    EXPECT_EQ(draft.category, "[Savings]");
    EXPECT_EQ(draft.tag, "");
}

class SplitAllocationTest : public EditorRulesTest {
protected:
    // A star marks the automatic line, so one comparison covers the order of the lines, their
    // texts and which of them settle manages.
    static QStringList amounts(const QList<SplitDraft>& lines)
    {
        QStringList texts;
        for (const SplitDraft& split : lines)
            texts << split.amountText + (split.isAuto ? "*" : "");
        return texts;
    }
};

TEST_F(SplitAllocationTest, StartingASplitMovesCategoryAndTagsIntoOneLineForTheWholeAmount)
{
    TxnDraft draft = blankDraft(1);
    draft.category = " Food ";
    draft.tag = "work";
    draft.memo = "kept";
    // The category is trimmed and moves to the line with the tag, leaving both fields of the draft
    // empty. The memo belongs to the whole transaction and stays there.
    SplitAllocation::startSplit(draft, -10000);
    ASSERT_EQ(draft.splits.size(), 1);
    EXPECT_EQ(draft.splits[0].category, "Food");
    EXPECT_EQ(draft.splits[0].tag, "work");
    EXPECT_EQ(draft.splits[0].amountText, "-100.00");
    EXPECT_EQ(draft.splits[0].memo, "");
    EXPECT_EQ(draft.category, "");
    EXPECT_EQ(draft.tag, "");
    EXPECT_EQ(draft.memo, "kept");

    draft = blankDraft(1);
    draft.category = "[Savings]";
    // Without a readable total the line starts at 0.00. A bracketed category moves into the
    // transfer field, not the category field.
    SplitAllocation::startSplit(draft, std::nullopt);
    EXPECT_EQ(draft.splits[0].transfer, "Savings");
    EXPECT_EQ(draft.splits[0].category, "");
    EXPECT_EQ(draft.splits[0].amountText, "0.00");
}

TEST_F(SplitAllocationTest, SettleKeepsOneAutomaticLineForTheRemainderOfTheTotalsSign)
{
    QList<SplitDraft> lines {line("Food", "-30")};
    // The total is -100.00 and -30 is taken, so the new automatic line holds -70.00. The return
    // value tells whether the list changed; a second call with the same total finds nothing to do.
    EXPECT_TRUE(SplitAllocation::settle(lines, -10000));
    EXPECT_EQ(amounts(lines), (QStringList {"-30", "-70.00*"}));
    EXPECT_EQ(SplitAllocation::unallocated(lines, -10000), 0);
    EXPECT_FALSE(SplitAllocation::settle(lines, -10000)) << "nothing left to change";

    // Editing the automatic line hands it to the user; a new one takes the rest.
    lines[1].amountText = "-50";
    // The typed -50 no longer equals the text settle had put there, so the line loses its mark. A
    // new line then covers -100 + 30 + 50 = -20.
    EXPECT_TRUE(SplitAllocation::settle(lines, -10000));
    EXPECT_EQ(amounts(lines), (QStringList {"-30", "-50", "-20.00*"}));

    // More than the total, or the other way: no automatic line, the rest shows as unallocated.
    lines = {line("Food", "-30"), line("Fuel", "-90")};
    lines << lines[1];
    // The copied Fuel line needs an id of its own and no category, since a category would make it
    // the user's line.
    lines[2].id = QUuid::createUuid();
    lines[2].isAuto = true;
    // Both texts are set alike so that the line counts as untouched and settle may remove it.
    lines[2].amountText = lines[2].autoText = "5.00";
    lines[2].category.clear();
    EXPECT_TRUE(SplitAllocation::settle(lines, -10000));
    EXPECT_EQ(amounts(lines), (QStringList {"-30", "-90"}));
    // The lines come to -120.00 against -100.00, so 20.00 is over with the opposite sign of the
    // total.
    EXPECT_EQ(SplitAllocation::unallocated(lines, -10000), 2000);

    // A line against the direction of the total enlarges the remainder: -100 - 20 = -120, which
    // still has the total's sign and so gets an automatic line.
    lines = {line("Food", "20")};
    SplitAllocation::settle(lines, -10000);
    EXPECT_EQ(amounts(lines), (QStringList {"20", "-120.00*"}));
}

TEST_F(SplitAllocationTest, AnAutomaticLineGivenOnlyACategoryBecomesTheUsers)
{
    QList<SplitDraft> lines {line("Food", "-30")};
    SplitAllocation::settle(lines, -10000);
    // The amount is left as settle wrote it; the category alone hands the line over. Since -30 and
    // -70 already make up the total, no new automatic line follows.
    lines[1].category = "Fuel";
    EXPECT_TRUE(SplitAllocation::settle(lines, -10000));
    EXPECT_EQ(amounts(lines), (QStringList {"-30", "-70.00"}));
    EXPECT_FALSE(lines[1].isAuto);
}

TEST_F(SplitAllocationTest, NoTotalOrZeroChangesNothing)
{
    QList<SplitDraft> lines {line("Food", "-30")};
    EXPECT_FALSE(SplitAllocation::settle(lines, std::nullopt));
    EXPECT_FALSE(SplitAllocation::settle(lines, 0));
    EXPECT_EQ(amounts(lines), (QStringList {"-30"}));
    QList<SplitDraft> none;
    // An empty list stays empty even with a total: settle does not begin a split, startSplit does.
    EXPECT_FALSE(SplitAllocation::settle(none, -100));
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(SplitAllocationTest, ExpressionsCountAndUnreadableLinesCountZero)
{
    const QList<SplitDraft> lines {line("A", "=10*3"), line("B", "abc"), line("C", "-1,000.50")};
    // In cents, "=10*3" is 3000, the word counts 0 and the grouped negative number is -100050.
    EXPECT_EQ(SplitAllocation::sum(lines), 3000 - 100050);
}

TEST_F(SplitAllocationTest, AddedLinesGoBelowTheirLineWithWhatIsLeft)
{
    QList<SplitDraft> lines {line("Food", "-30"), line("Fuel", "-20")};
    // The new line takes -100 + 30 + 20 = -50 and goes directly below the line named. The id
    // returned is that of the new line.
    const QUuid added = SplitAllocation::addLine(lines, lines[0].id, -10000);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].id, added);
    EXPECT_EQ(lines[1].amountText, "-50.00");
    SplitAllocation::addLine(lines, QUuid::createUuid(), -10000);
    EXPECT_EQ(lines.last().amountText, "") << "they add up already; appended at the end for an unknown line";
}

TEST_F(SplitAllocationTest, SumsNeverWrap)
{
    const qint64 top = std::numeric_limits<qint64>::max();
    EXPECT_EQ(SplitAllocation::plus(top, 1), top);
    // -top is one above the smallest value, so subtracting 10 would pass the end of the range; the
    // result stops there instead of turning positive.
    EXPECT_EQ(SplitAllocation::minus(-top, 10), std::numeric_limits<qint64>::min());
    // Each text is exactly the largest number of cents that fits, so the sum passes the range at
    // the second line.
    const QList<SplitDraft> lines {line("A", "92233720368547758.07"), line("B", "92233720368547758.07")};
    EXPECT_EQ(SplitAllocation::sum(lines), top);
}
