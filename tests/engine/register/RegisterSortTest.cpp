/*
 * Checks the order sortRegisterRows gives a list of transactions for each key and direction, plus
 * the filter that keeps stored ids. The tests sort a small shared register or a few rows of their
 * own and compare mostly the resulting ids. The input order matters: equal texts, check numbers
 * and amounts fall back to it when ascending.
 */
#include "register/RegisterSort.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

Txn txn(qint64 id, const QString& date, const QString& payee = {}, qint64 cents = 0)
{
    Txn row;
    row.id = id;
    row.date = date;
    row.payee = payee;
    row.amountCents = cents;
    return row;
}

QList<qint64> ids(const QList<Txn>& rows)
{
    QList<qint64> result;
    for (const Txn& row : rows)
        result << row.id;
    return result;
}

QList<qint64> reversedIDs(const QList<Txn>& rows)
{
    QList<qint64> result = ids(rows);
    std::reverse(result.begin(), result.end());
    return result;
}

// The loaded order of a register: date then id, newest first.
QList<Txn> loaded()
{
    QList<Txn> rows = {
        txn(6, "2024-05-03", "acme", -500),
        txn(5, "2024-05-02", "Zed", 100),
        txn(4, "2024-05-02", "", 2500),
        txn(3, "2024-05-01", "ACME", -500),
        txn(2, "2024-05-01", "bolt", -9900),
        txn(1, "2024-04-30", "Acme", 0),
    };
    // These are list positions, not ids: rows[0] is id 6. Ids 3 and 1 keep an empty check number,
    // and ids 3, 2 and 1 an empty account name.
    rows[0].checkNo = "10";
    rows[1].checkNo = "9";
    rows[2].checkNo = "100";
    rows[4].checkNo = "2";
    rows[0].accountName = "Savings";
    rows[1].accountName = "checking";
    rows[2].accountName = "Checking";
    return rows;
}

// The loops test just the keys listed here, so a key missing from this list goes unchecked by
// them.
const RegisterSort allKeys[] = {RegisterSort::date, RegisterSort::check, RegisterSort::payee,
    RegisterSort::category, RegisterSort::tags, RegisterSort::transfer, RegisterSort::memo,
    RegisterSort::account, RegisterSort::amount};

TEST(RegisterSortTest, AnEmptyListStaysEmpty)
{
    for (RegisterSort key : allKeys) {
        EXPECT_TRUE(sortRegisterRows({}, key, true).isEmpty());
        EXPECT_TRUE(sortRegisterRows({}, key, false).isEmpty());
    }
}

TEST(RegisterSortTest, DescendingIsTheExactReverseOfAscendingForEveryKey)
{
    QList<Txn> rows = loaded();
    rows << txn(-1, "2024-05-02", "acme") << txn(-2, "2024-05-01", "ACME");
    for (RegisterSort key : allKeys) {
        SCOPED_TRACE(int(key));
        // Ties must flip too: payee gives 6, 3, 1 ascending and 1, 3, 6 descending. A stable sort
        // with a reversed comparison would leave them as 6, 3, 1 both times and fail.
        EXPECT_EQ(ids(sortRegisterRows(rows, key, false)), reversedIDs(sortRegisterRows(rows, key, true)));
        EXPECT_EQ(
            ids(sortRegisterRows(loaded(), key, false)), reversedIDs(sortRegisterRows(loaded(), key, true)));
    }
}

TEST(RegisterSortTest, DateWithoutOccurrencesUsesTheLoadedOrder)
{
    EXPECT_EQ(ids(sortRegisterRows(loaded(), RegisterSort::date, false)), (QList<qint64> {6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(ids(sortRegisterRows(loaded(), RegisterSort::date, true)), (QList<qint64> {1, 2, 3, 4, 5, 6}));
}

TEST(RegisterSortTest, DateWithOccurrencesKeepsTheQueryOrderOfStoredRows)
{
    QList<Txn> rows = loaded();
    // Both are appended out of date order and have to be merged in: -2 has the latest day and
    // leads, while -1 shares its day with 5 and 4.
    rows << txn(-1, "2024-05-02") << txn(-2, "2024-05-05");
    // Newest first: a day's occurrences come after its stored rows (lower ids).
    EXPECT_EQ(
        ids(sortRegisterRows(rows, RegisterSort::date, false)), (QList<qint64> {-2, 6, 5, 4, -1, 3, 2, 1}));
    EXPECT_EQ(
        ids(sortRegisterRows(rows, RegisterSort::date, true)), (QList<qint64> {1, 2, 3, -1, 4, 5, 6, -2}));
}

TEST(RegisterSortTest, TextsIgnoreCaseAndTiesKeepTheLoadedOrder)
{
    // acme, ACME and Acme tie; the empty payee comes first.
    EXPECT_EQ(ids(sortRegisterRows(loaded(), RegisterSort::payee, true)), (QList<qint64> {4, 6, 3, 1, 2, 5}));
    EXPECT_EQ(
        ids(sortRegisterRows(loaded(), RegisterSort::payee, false)), (QList<qint64> {5, 2, 1, 3, 6, 4}));
    // Ids 3, 2 and 1 have no account name and lead in loaded order; "checking" and "Checking" tie
    // as 5, 4.
    EXPECT_EQ(
        ids(sortRegisterRows(loaded(), RegisterSort::account, true)), (QList<qint64> {3, 2, 1, 5, 4, 6}));
}

TEST(RegisterSortTest, CheckNumbersCompareRunsOfDigitsByValue)
{
    // Empty numbers lead, then 2, 9, 10 and 100 by value; compared as plain text, 10 and 100 would
    // come before 2.
    EXPECT_EQ(ids(sortRegisterRows(loaded(), RegisterSort::check, true)), (QList<qint64> {3, 1, 2, 5, 6, 4}));

    QList<Txn> rows;
    for (const char* number : {"B7", "10", "2", "b7", "A10", "A9"}) {
        rows << txn(rows.size() + 1, "2024-05-01");
        rows.last().checkNo = number;
    }
    const QList<Txn> sorted = sortRegisterRows(rows, RegisterSort::check, true);
    QStringList numbers;
    for (const Txn& row : sorted)
        numbers << row.checkNo;
    // Positions are compared in pairs, which leaves open how plain numbers and lettered ones mix.
    EXPECT_LT(numbers.indexOf("2"), numbers.indexOf("10"));
    EXPECT_LT(numbers.indexOf("A9"), numbers.indexOf("A10"));
    EXPECT_EQ(numbers.indexOf("b7"), numbers.indexOf("B7") + 1) << "case is ignored: a tie in loaded order";
}

TEST(RegisterSortTest, CategoryFilesSplitsUnderSplitAndTransfersUnderTheirBracketedName)
{
    QList<Txn> rows
        = {txn(1, "2024-05-01"), txn(2, "2024-05-01"), txn(3, "2024-05-01"), txn(4, "2024-05-01")};
    rows[0].category = "Taxes";
    rows[1].transferAccount = "Savings";
    rows[1].splitCount = 2; // a split transfer sorts as a split
    rows[2].transferAccount = "Brokerage";
    rows[3].category = "Auto";
    // The bracketed Brokerage sorts ahead of Auto, and the split lands between Auto and Taxes.
    EXPECT_EQ(ids(sortRegisterRows(rows, RegisterSort::category, true)), (QList<qint64> {3, 4, 2, 1}));
}

TEST(RegisterSortTest, AmountsRunFromTheLargestPaymentToTheLargestDeposit)
{
    // Signed cents, ascending: -9900, the two -500 rows in loaded order, 0, 100, 2500.
    EXPECT_EQ(
        ids(sortRegisterRows(loaded(), RegisterSort::amount, true)), (QList<qint64> {2, 6, 3, 1, 5, 4}));
}

TEST(RegisterSortTest, OnlyStoredIdsOfASelectionCount)
{
    // 0 is dropped along with the negative ids; a stored id is above zero.
    EXPECT_EQ(storedIDs({-3, 0, 1, 7}), (QSet<qint64> {1, 7}));
    EXPECT_TRUE(storedIDs({-1, -2}).isEmpty());
}

} // namespace
