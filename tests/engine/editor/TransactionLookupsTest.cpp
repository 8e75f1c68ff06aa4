/*
 * Checks running balances, category suggestions and stepped check numbers against a store that
 * holds one account before each test begins. Rows go in through the fixture or by raw SQL, and the
 * store is reloaded after SQL changes accounts or categories. Check numbers are changed without a
 * reload, so that lookup has to see the file as it stands.
 */
#include "editor/TransactionLookups.h"

#include "support/TxnFixture.h"

using namespace vesmor;

namespace {

class TransactionLookups : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
    }
    qint64 checking = 0;
};

TEST_F(TransactionLookups, RunningBalancesFollowDayThenIdIncludingFutureRows)
{
    // The latest day is entered first, so its id is the lowest and an order by id alone would give
    // other balances.
    const qint64 late = makeTxn(checking, "2024-06-30", 1000);
    const qint64 b = makeTxn(checking, "2024-05-02", -300);
    const qint64 a = makeTxn(checking, "2024-05-01", 500);
    const qint64 c = makeTxn(checking, "2024-05-02", 50);
    const qint64 other = makeTxn(makeAccount("Other"), "2024-05-01", 7);

    // Traced in order: 500 on May 1, then 500 - 300 = 200 and 200 + 50 = 250 on May 2, where the
    // lower id goes first, then 250 + 1000 = 1250.
    const QHash<qint64, qint64> balances = runningBalances(*store, checking);
    EXPECT_EQ(balances, (QHash<qint64, qint64> {{a, 500}, {b, 200}, {c, 250}, {late, 1250}}));
    EXPECT_FALSE(balances.contains(other));
    EXPECT_TRUE(runningBalances(*store, 999).isEmpty());
}

TEST_F(TransactionLookups, SuggestionsAreCategoriesThenBracketedAccounts)
{
    makeAccount("Savings");
    // An account hidden from lists is still suggested.
    sql("UPDATE accounts SET hide_lists = 1 WHERE name = 'Savings'");
    store->reload();
    EXPECT_EQ(categorySuggestions(*store), (QStringList {"[Checking]", "[Savings]"}));
    sql("INSERT INTO categories(name) VALUES ('Food'), ('Auto')");
    store->reload();
    EXPECT_EQ(categorySuggestions(*store), (QStringList {"Auto", "Food", "[Checking]", "[Savings]"}));
}

TEST_F(TransactionLookups, CheckNumbersStepFromTheHighestAllDigitOne)
{
    // The width of the highest number is kept: 0100 beats 99 and steps to 0101 or 0099. Stepping
    // down stops at 1, stepping up stops at the largest 64-bit value, and a longer run of digits
    // gives 0001 even with a 5 beside it.
    const struct {
        QStringList stored;
        const char* up;
        const char* down;
    } cases[] = {
        {{"99", "0100"}, "0101", "0099"},
        {{"100"}, "101", "099"},
        {{"1"}, "2", "1"},
        {{"0000"}, "0001", "0001"},
        {{"A12", "12-B", " 12", ""}, "0001", "0001"},
        {{}, "0001", "0001"},
        {{"999"}, "1000", "998"},
        {{"9223372036854775806"}, "9223372036854775807", "9223372036854775805"},
        {{"9223372036854775807"}, "9223372036854775807", "9223372036854775806"},
        {{"99999999999999999999", "5"}, "0001", "0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.join(',').toStdString());
        // Each case must see its own numbers alone, as the highest of an earlier case would win.
        sql("DELETE FROM transactions");
        for (const QString& number : c.stored) {
            const qint64 id = makeTxn(checking, "2024-05-01", -100);
            store->db()->run("UPDATE transactions SET check_no = ? WHERE id = ?", {number, id});
        }
        EXPECT_EQ(steppedCheckNumber(*store, checking, true), c.up);
        EXPECT_EQ(steppedCheckNumber(*store, checking, false), c.down);
    }
}

TEST_F(TransactionLookups, WithoutAFileTheLookupsAreEmpty)
{
    store->setDatabase(nullptr);
    EXPECT_TRUE(runningBalances(*store, checking).isEmpty());
    EXPECT_EQ(steppedCheckNumber(*store, checking, true), "0001");
}

} // namespace
