/*
 * Account lists are turned into the slices of an allocation chart, and the results are compared
 * with sums worked out by hand. Slices come per kind or per account, from asset accounts with a
 * balance above zero, largest first and then by name. Per account, more than twelve are cut to
 * eleven plus one folded slice marked by its last field. Sums that do not fit in 64 bits must
 * throw instead of wrapping round.
 */
#include "graphs/AllocationData.h"

#include "reports/ReportSums.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vesmor;

namespace {

// Fields not set here keep their defaults; a test that needs another one, such as hideInLists,
// sets it on the result.
Account account(const QString& name, AccountKind kind, qint64 cents)
{
    Account result;
    result.name = name;
    result.kind = kind;
    result.balanceCents = cents;
    return result;
}

QStringList names(const QList<AllocationSlice>& slices)
{
    QStringList result;
    for (const AllocationSlice& slice : slices)
        result << slice.name;
    return result;
}

TEST(AllocationSlices, OnlyAssetsAboveZeroCount)
{
    // The first three have positive balances but are debts; the last two are assets, but at -2000
    // and 0 they are not above zero.
    const QList<Account> accounts {
        account("Card", AccountKind::creditCard, 50000),
        account("Credit Line", AccountKind::lineOfCredit, 1000),
        account("Mortgage", AccountKind::mortgage, 900000),
        account("Overdrawn", AccountKind::checking, -2000),
        account("Empty", AccountKind::savings, 0),
    };
    for (bool byType : {true, false})
        EXPECT_TRUE(Allocation::slices(accounts, byType).isEmpty());
    EXPECT_TRUE(Allocation::slices({}, true).isEmpty());
}

TEST(AllocationSlices, ByTypeSumsKindsByAccountSumsNamesLargestFirst)
{
    Account hidden = account("Rainy Day", AccountKind::savings, 30000);
    // Hiding an account from lists must not take its money out of the allocation: its 30000 is
    // expected in both groupings.
    hidden.hideInLists = true;
    const QList<Account> accounts {
        account("Everyday", AccountKind::checking, 20000),
        account("Joint", AccountKind::checking, 15000),
        hidden,
        account("House", AccountKind::asset, 5000000),
    };
    // The two checking accounts merge to 20000 + 15000 = 35000, which puts them ahead of savings
    // at 30000. By account neither reaches 30000, so there the savings account comes before both.
    const QList<AllocationSlice> byType = Allocation::slices(accounts, true);
    EXPECT_EQ(byType,
        (QList<AllocationSlice> {{AccountKinds::title(AccountKind::asset), 5000000, false},
            {AccountKinds::title(AccountKind::checking), 35000, false},
            {AccountKinds::title(AccountKind::savings), 30000, false}}));
    EXPECT_EQ(names(Allocation::slices(accounts, false)), (QStringList {"House", "Rainy Day", "Everyday", "Joint"}));
    EXPECT_EQ(Allocation::total(byType), 5065000);
}

TEST(AllocationSlices, MoreThanTwelveAccountsKeepElevenAndFoldTheRest)
{
    QList<Account> accounts;
    for (int i = 0; i < 14; ++i)
        accounts.append(account(QStringLiteral("Account %1").arg(i, 2, 10, QChar('0')), AccountKind::savings, 1000 * (14 - i)));
    // Balances fall from 14000 to 1000. The first eleven, down to Account 10 with 4000, stay; the
    // last three fold into 6000. By type there is a single kind, so nothing is folded.
    const QList<AllocationSlice> cut = Allocation::slices(accounts, false);
    ASSERT_EQ(cut.size(), 12);
    EXPECT_EQ(cut.at(10).name, "Account 10");
    EXPECT_EQ(cut.last(), (AllocationSlice {"Other", 3000 + 2000 + 1000, true}));
    EXPECT_EQ(Allocation::slices(accounts, true).size(), 1);

    // Exactly twelve still fit. Folding here would replace one real account with an "Other" of the
    // same size.
    accounts.resize(12);
    const QList<AllocationSlice> twelve = Allocation::slices(accounts, false);
    EXPECT_EQ(twelve.size(), 12);
    EXPECT_EQ(twelve.last().name, "Account 11");
}

TEST(AllocationSlices, AnAccountCalledOtherStaysApartFromTheFoldedRest)
{
    QList<Account> accounts {account("Other", AccountKind::savings, 90000)};
    for (int i = 0; i < 13; ++i)
        accounts.append(account(QStringLiteral("Account %1").arg(i, 2, 10, QChar('0')), AccountKind::savings, 1000 * (14 - i)));
    // The real "Other" takes one of the eleven places, so Account 09 with 5000 is the last one
    // kept. The folded slice changes its name to stay distinguishable, and the flag tells the two
    // apart as well.
    const QList<AllocationSlice> cut = Allocation::slices(accounts, false);
    ASSERT_EQ(cut.size(), 12);
    EXPECT_EQ(cut.first(), (AllocationSlice {"Other", 90000, false}));
    EXPECT_EQ(cut.last(), (AllocationSlice {"Other accounts", 4000 + 3000 + 2000, true}));
}

TEST(AllocationSlices, EqualBalancesAreOrderedByName)
{
    // The kinds differ too, which shows that the name alone breaks the tie.
    const QList<Account> accounts {account("Cedar", AccountKind::savings, 500),
        account("Ash", AccountKind::savings, 500), account("Birch", AccountKind::checking, 500)};
    EXPECT_EQ(names(Allocation::slices(accounts, false)), (QStringList {"Ash", "Birch", "Cedar"}));
}

TEST(AllocationSlices, BalancesBeyondSixtyFourBitsAreReported)
{
    const qint64 huge = std::numeric_limits<qint64>::max();
    // Within one kind the addition overflows while the slices are built. With two kinds each slice
    // fits, and only their total overflows.
    const QList<Account> oneKind {account("A", AccountKind::savings, huge), account("B", AccountKind::savings, huge)};
    EXPECT_THROW(Allocation::slices(oneKind, true), ReportOverflow);
    const QList<Account> twoKinds {account("A", AccountKind::savings, huge), account("B", AccountKind::checking, huge)};
    const QList<AllocationSlice> apart = Allocation::slices(twoKinds, true);
    EXPECT_THROW(Allocation::total(apart), ReportOverflow);
}

TEST(AllocationPercent, OneDecimalOfTheTotal)
{
    EXPECT_EQ(Allocation::percentText(500, 500), "100.0%");
    EXPECT_EQ(Allocation::percentText(1, 3), "33.3%");
    EXPECT_EQ(Allocation::percentText(2, 3), "66.7%");
    // A total of zero gives a text, not a division by zero.
    EXPECT_EQ(Allocation::percentText(0, 0), "0.0%");
}

} // namespace
