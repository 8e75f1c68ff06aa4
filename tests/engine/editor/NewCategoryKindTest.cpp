/*
 * Checks which kind, income or expense, a category gets when saving a transaction creates it, and
 * that the kind stays fixed afterwards. Drafts go through saveTransaction into a real data file;
 * the result is read from the categories table and, for plain deposits and payments, from the
 * totals shown on Home. The sign of the amount decides for a plain transaction, the sign of each
 * line for a split.
 */
#include "editor/TransactionEditing.h"

#include "home/HomeStats.h"
#include "reports/CategoryReport.h"

#include "support/TxnFixture.h"

using namespace vesmor;

namespace {

// Today is 2024-05-15 (TxnFixture).
class NewCategoryKind : public test::TxnFixture {
protected:
    void SetUp() override
    {
        // The base class goes first, because making an account needs the store it sets up.
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
    }

    // The name is pasted into the statement as it is, so names used here must not contain a single
    // quote.
    qint64 isIncome(const QString& name)
    {
        return scalar(QStringLiteral("SELECT is_income FROM categories WHERE name = '%1'").arg(name));
    }

    // Looks through the given nodes without going into their children. An absent category gives no
    // value, which keeps it apart from one whose total is 0.
    static std::optional<qint64> totalOf(const QList<CatNode>& nodes, const QString& name)
    {
        for (const CatNode& node : nodes) {
            if (node.id == name)
                return node.total;
        }
        return std::nullopt;
    }

    qint64 checking = 0;
};

// A pay cheque entered with a category typed for the first time shows on Home as income at once,
// with no visit to the category list.
TEST_F(NewCategoryKind, ADepositWithANewCategoryShowsOnHomeAsIncome)
{
    ASSERT_TRUE(saveTransaction(*store, newDraft(checking, "2024-05-01", 210000, "Employer", "Salary")));
    EXPECT_EQ(isIncome("Salary"), 1);
    const HomeStats stats = homeStats(*store);
    EXPECT_EQ(totalOf(stats.incomeYTD, "Salary"), 210000);
    EXPECT_EQ(totalOf(stats.spendingYTD, "Salary"), std::nullopt);

    ASSERT_TRUE(saveTransaction(*store, newDraft(checking, "2024-05-02", -4500, "Cafe", "Dining")));
    EXPECT_EQ(isIncome("Dining"), 0);
    // Spending is shown as a positive number: the payment of -4500 counts as 4500.
    EXPECT_EQ(totalOf(homeStats(*store).spendingYTD, "Dining"), 4500);
}

TEST_F(NewCategoryKind, EachCategoryTakesTheSignOfWhereItIsFirstNamed)
{
    // One category of each kind exists beforehand, so the cases can name them with the opposite
    // sign.
    sql("INSERT INTO categories(name, is_income) VALUES ('Gifts', 0), ('Wages', 1)");
    struct Case {
        const char* what;
        qint64 cents;
        const char* category;
        QList<SplitDraft> lines;
        QList<std::pair<QString, qint64>> expected; // category, is_income
    };
    // The cases run in order on one file and keep what earlier ones created. Side:Tutoring from
    // the first is used again after the loop. In the last case a parent made along the way takes
    // its line's sign, so Tax is an expense although the whole transaction is a deposit.
    const QList<Case> cases {
        {"new parent and child on a deposit", 5000, "Side:Tutoring", {}, {{"Side", 1}, {"Side:Tutoring", 1}}},
        {"a zero amount is no deposit", 0, "Nothing", {}, {{"Nothing", 0}}},
        {"an existing expense named on a deposit stays one", 2500, "Gifts", {}, {{"Gifts", 0}}},
        {"an existing income category named on a payment stays one", -100, "Wages", {}, {{"Wages", 1}}},
        {"a new child of an existing parent; the parent is kept", 700, "Gifts:Received", {},
            {{"Gifts", 0}, {"Gifts:Received", 1}}},
        {"split lines each by their own sign", 180000, "",
            {line("Pay", "2000"), line("Tax:Federal", "-200"), line("Wages", "-1")},
            {{"Pay", 1}, {"Tax", 0}, {"Tax:Federal", 0}, {"Wages", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TxnDraft draft = newDraft(checking, "2024-05-03", c.cents, "Someone", c.category);
        draft.splits = c.lines;
        ASSERT_TRUE(saveTransaction(*store, draft));
        for (const auto& [name, income] : c.expected)
            EXPECT_EQ(isIncome(name), income) << name.toStdString();
    }

    // Saving again with the other sign never changes a category already made.
    TxnDraft payment = newDraft(checking, "2024-05-04", -5000, "Someone", "Side:Tutoring");
    ASSERT_TRUE(saveTransaction(*store, payment));
    EXPECT_EQ(isIncome("Side:Tutoring"), 1);
}

} // namespace
