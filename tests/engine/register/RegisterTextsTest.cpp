/*
 * Pins the exact wording of the register's texts: amount titles, the item count, a row's spoken
 * summary, menu titles, the delete confirmation and the mass edit status. The functions get plain
 * values and the results are compared as whole strings, so a change of punctuation, spacing or
 * plural fails here. Amounts go in as signed cents and come out with two decimals.
 */
#include "register/RegisterTexts.h"

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

TEST(RegisterTextsTest, AmountTitlesFollowTheKindOfAccount)
{
    const AmountTitles banking {"Payment", "Deposit"};
    const AmountTitles debt {"Charge", "Payment"};
    // Without an account kind the bank titles apply.
    EXPECT_EQ(RegisterTexts::amountTitles(std::nullopt), banking);
    EXPECT_EQ(RegisterTexts::amountTitles(AccountKind::checking), banking);
    EXPECT_EQ(RegisterTexts::amountTitles(AccountKind::k401), banking);
    EXPECT_EQ(RegisterTexts::amountTitles(AccountKind::creditCard), debt);
    EXPECT_EQ(RegisterTexts::amountTitles(AccountKind::lineOfCredit), debt);
    EXPECT_EQ(RegisterTexts::amountTitles(AccountKind::liability), debt);
    EXPECT_EQ(RegisterTexts::amountTitles(AccountKind::mortgage), debt);
    EXPECT_EQ(RegisterTexts::amountTitles(AccountKind::loanStudent), debt);
    EXPECT_EQ(RegisterTexts::amountTitles(AccountKind::asset), (AmountTitles {"Decrease", "Increase"}));
}

TEST(RegisterTextsTest, TheCountNamesOneItemOrManyAndAddsNoCurrency)
{
    // -123450 cents become -1,234.50. Without a third argument the brackets hold just the amount.
    EXPECT_EQ(RegisterTexts::countText(12, -123450), "12 items (-1,234.50)");
    EXPECT_EQ(RegisterTexts::countText(0, 0), "0 items (0.00)");
    EXPECT_EQ(RegisterTexts::countText(1, 5), "1 item (0.05)");
    // The noun follows the total, 12, even when one row is selected; the selected count goes
    // inside the brackets, before the amount.
    EXPECT_EQ(RegisterTexts::countText(12, -2000, 1), "12 items (1 selected -20.00)");
    EXPECT_EQ(RegisterTexts::countText(12, -6000, 3), "12 items (3 selected -60.00)");
    // An absent amount is replaced by words. The item count itself gets no thousands separator,
    // unlike the amounts.
    EXPECT_EQ(RegisterTexts::countText(1100, std::nullopt), "1100 items (Too large)");
    EXPECT_EQ(RegisterTexts::countText(12, std::nullopt, 3), "12 items (3 selected Too large)");
}

TEST(RegisterTextsTest, TheSpokenSummaryNamesWhatTheRowShows)
{
    Txn row;
    row.date = "2024-03-14";
    row.payee = "Grocer";
    row.category = "Food";
    row.amountCents = -4210;
    row.checkNo = "1001";
    row.cleared = "*";
    // The minus sign turns into the word payment, so the amount is read unsigned.
    EXPECT_EQ(RegisterTexts::spokenSummary(row, 123456),
        "03/14/2024, Grocer, Food, payment 42.10, check 1001, cleared, balance 1,234.56");

    Txn transfer;
    transfer.date = "2024-03-14";
    transfer.transferAccount = "Savings";
    transfer.category = "Food";
    transfer.memo = "rent";
    transfer.tag = "home";
    // The transfer replaces the category, so Food goes unspoken. The missing payee, check number
    // and balance leave no gap, and zero cents count as a deposit.
    EXPECT_EQ(RegisterTexts::spokenSummary(transfer, std::nullopt),
        "03/14/2024, transfer to Savings, deposit 0.00, not cleared, memo rent, tag home");

    // The copy still has a transfer account and a category; the split count takes precedence over
    // both.
    Txn split = transfer;
    split.splitCount = 2;
    split.cleared = "S";
    split.memo.clear();
    split.tag.clear();
    EXPECT_EQ(RegisterTexts::spokenSummary(split, std::nullopt),
        "03/14/2024, split transaction, deposit 0.00, scheduled");
}

TEST(RegisterTextsTest, MenuTitlesCountWhatTheyActOn)
{
    EXPECT_EQ(RegisterTexts::editTitle(1), "Edit Transaction");
    EXPECT_EQ(RegisterTexts::editTitle(3), "Edit 3 Transactions…");
    // Zero reads like one, without a number.
    EXPECT_EQ(RegisterTexts::duplicateTitle(0), "Duplicate Transaction");
    EXPECT_EQ(RegisterTexts::duplicateTitle(2), "Duplicate 2 Transactions");
    EXPECT_EQ(RegisterTexts::statusMenuTitle(1), "Set Status of Selected Transaction to");
    EXPECT_EQ(RegisterTexts::statusMenuTitle(2), "Set Status of Selected Transactions to");
}

TEST(RegisterTextsTest, TheDeleteConfirmationWarnsAboutReconciledRowsAndTransfers)
{
    EXPECT_EQ(RegisterTexts::deleteTitle(1), "Delete this transaction?");
    EXPECT_EQ(RegisterTexts::deleteTitle(2), "Delete 2 transactions?");
    EXPECT_EQ(RegisterTexts::deleteButton(1), "Delete");
    EXPECT_EQ(RegisterTexts::deleteButton(3), "Delete 3 Transactions");
    EXPECT_EQ(RegisterTexts::deleteMessage(1, 0, 0), "This cannot be undone.");
    // The arguments are the rows to delete, how many are reconciled, and how many matching entries
    // other accounts hold. The warnings come in that order, ahead of the closing sentence.
    EXPECT_EQ(RegisterTexts::deleteMessage(1, 1, 1),
        "This transaction is reconciled; deleting it puts the account out of balance with its statement. "
        "This is a transfer. The matching entry in the other account will be deleted too. This cannot be "
        "undone.");
    EXPECT_EQ(RegisterTexts::deleteMessage(3, 2, 1),
        "2 of these are reconciled; deleting them puts the account out of balance with its statement. "
        "1 of these are transfers. The matching entries in the other accounts will be deleted too. This "
        "cannot "
        "be undone.");
    // A split's lines may send parts of it to several accounts at once.
    EXPECT_EQ(RegisterTexts::deleteMessage(1, 0, 2),
        "This transaction transfers parts of its amount to other accounts. The 2 matching entries there will "
        "be deleted too. This cannot be undone.");
    // Three entries for two rows cannot be worded as "3 of these", so they are counted apart from
    // the rows.
    EXPECT_EQ(RegisterTexts::deleteMessage(2, 0, 3),
        "These transactions have 3 matching entries in other accounts, which will be deleted too. "
        "This cannot be undone.");
}

TEST(RegisterTextsTest, TheMassEditStatusCountsChangedAndSkipped)
{
    // With nothing skipped, the second sentence is left out.
    EXPECT_EQ(RegisterTexts::massEditStatus(3, 0), "Changed 3 transactions.");
    EXPECT_EQ(RegisterTexts::massEditStatus(1, 2),
        "Changed 1 transactions. Skipped 2 that can't transfer to their own account.");
}

} // namespace
