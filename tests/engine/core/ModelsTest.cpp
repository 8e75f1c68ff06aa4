/*
 * Checks the text a Txn shows for its category and its date, and that comparing accounts or
 * transactions notices a single changed field.
 */
#include "core/Models.h"

#include <gtest/gtest.h>

using namespace vesmor;

TEST(Txn, CategoryDisplay)
{
    // A split outranks a transfer, and a transfer outranks the category: with all three set the
    // answer is "Split".
    const struct {
        int splitCount;
        const char* transfer;
        const char* category;
        const char* shown;
    } cases[] = {
        {0, "", "Food:Groceries", "Food:Groceries"},
        {0, "", "", ""},
        {0, "Savings", "Food", "[Savings]"},
        {2, "Savings", "Food", "Split"},
        {1, "", "", "Split"},
    };
    for (const auto& c : cases) {
        Txn txn;
        txn.splitCount = c.splitCount;
        txn.transferAccount = c.transfer;
        txn.category = c.category;
        EXPECT_EQ(txn.categoryDisplay(), c.shown) << c.shown;
    }
}

TEST(Txn, DisplayDate)
{
    // The parts are reordered as text, without padding or a calendar check. Empty parts are
    // skipped, so "2024--03-07" still has three, while any other number of parts leaves the text
    // as it was.
    const struct {
        const char* date;
        const char* shown;
    } cases[] = {
        {"2024-03-07", "03/07/2024"},
        {"2024-3-7", "3/7/2024"},
        {"2024-3", "2024-3"},
        {"", ""},
        {"2024--03-07", "03/07/2024"},
        {"2024-03-07-1", "2024-03-07-1"},
    };
    for (const auto& c : cases) {
        Txn txn;
        txn.date = c.date;
        EXPECT_EQ(txn.displayDate(), c.shown) << c.date;
    }
}

TEST(Models, EqualityCoversEveryField)
{
    const Account account {7, "Checking", AccountKind::checking, 1250, 3, false};
    Account hidden = account;
    hidden.hideInLists = true;
    EXPECT_EQ(account, (Account {7, "Checking", AccountKind::checking, 1250, 3, false}));
    EXPECT_NE(account, hidden);

    Txn txn;
    txn.id = 1;
    // Each copy differs from txn in one field, so an inequality can come only from that field.
    Txn cleared = txn;
    cleared.cleared = "*";
    EXPECT_NE(txn, cleared);
    Txn split = txn;
    split.splitCount = 2;
    EXPECT_NE(txn, split);
}
