/*
 * Checks the figures and tabs an account pane shows, and how a credit limit is typed and
 * displayed. The plain tests call the rules with accounts built in memory, so amounts at the ends
 * of the 64-bit range can be tried without a database. The tests on the store fixture make real
 * accounts and ask the same rules through the store, where the account kind, the balance and the
 * limit come from what is stored. A row written by direct SQL becomes visible to them only after a
 * reload.
 */
#include "accounts/AccountPaneRules.h"

#include "accounts/AccountManagement.h"
#include "accounts/CreditLimit.h"
#include "store/AppStore.h"

#include "support/StoreFixture.h"

#include <limits>

using namespace vesmor;

namespace {

// Id and name are fixed because the rules under test are told apart by kind, balance and count
// alone. The count defaults to 1, so an account is empty only where a test passes 0.
Account account(AccountKind kind, qint64 balanceCents, int txnCount = 1)
{
    Account result;
    result.id = 1;
    result.name = QStringLiteral("Account");
    result.kind = kind;
    result.balanceCents = balanceCents;
    result.txnCount = txnCount;
    return result;
}

TEST(AccountPaneRemaining, DebtsShowWhatIsLeftAndCardsWhatCanBeSpent)
{
    using R = AccountPaneRules::Remaining;
    // A debt shows its size whatever the sign, so -25000000 and 25000000 both give 25000000. A
    // card or credit line adds the signed balance to the limit: 500000 - 120000 = 380000.
    const struct {
        AccountKind kind;
        qint64 balance;
        qint64 limit;
        // Two kinds of absence are kept apart: an empty outer optional means no such figure for
        // this account, while a Remaining with an empty amount means the figure applies but does
        // not fit in 64 bits.
        std::optional<R> expected;
    } cases[] = {
        {AccountKind::mortgage, -25000000, 0, R {"Remaining Balance", 25000000}},
        {AccountKind::loanAuto, 25000000, 0, R {"Remaining Balance", 25000000}},
        {AccountKind::liability, 0, 0, R {"Remaining Balance", 0}},
        {AccountKind::creditCard, -120000, 500000, R {"Remaining Credit", 380000}},
        {AccountKind::lineOfCredit, 10000, 500000, R {"Remaining Credit", 510000}}, // a credit balance
        {AccountKind::creditCard, -120000, 0, std::nullopt}, // no limit
        {AccountKind::checking, -5000, 0, std::nullopt},
        {AccountKind::savings, 5000, 0, std::nullopt},
        {AccountKind::asset, 30000000, 0, std::nullopt},
        {AccountKind::k401, 30000000, 0, std::nullopt},
        // A balance held at the bound by the store, and a limit that amounts hold with the balance
        // only one by one: what is left reads as too large rather than wrapped round.
        {AccountKind::loanConsumer, std::numeric_limits<qint64>::min(), 0, R {"Remaining Balance", std::nullopt}},
        {AccountKind::creditCard, std::numeric_limits<qint64>::max() - 5, 10, R {"Remaining Credit", std::nullopt}},
        {AccountKind::creditCard, std::numeric_limits<qint64>::min(), 10,
            R {"Remaining Credit", std::numeric_limits<qint64>::min() + 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccountPaneRules::remaining(account(c.kind, c.balance), c.limit), c.expected)
            << AccountKinds::title(c.kind).toStdString();
}

TEST(AccountPaneFirstTab, OnlyAnEmptyValuationAccountOpensOnItsBalanceHistory)
{
    // An empty result means that no particular tab is asked for, which is also the answer when
    // there is no account.
    EXPECT_EQ(AccountPaneRules::firstTab(account(AccountKind::ira, 0, 0)), PaneTab::balances);
    EXPECT_EQ(AccountPaneRules::firstTab(account(AccountKind::ira, 0, 1)), std::nullopt);
    EXPECT_EQ(AccountPaneRules::firstTab(account(AccountKind::checking, 0, 0)), std::nullopt);
    EXPECT_EQ(AccountPaneRules::firstTab(std::nullopt), std::nullopt);
}

TEST(CreditLimitText, TypedLimitsAndWhatTheFieldShows)
{
    const struct {
        QString text;
        AccountKind kind;
        // Zero cents means no limit, while an empty optional means text that could not be read. A
        // typed sign or accounting brackets are dropped, so "-500" and "(500)" both give 50000.
        std::optional<qint64> cents;
    } cases[] = {
        {"1500.00", AccountKind::creditCard, 150000}, {"=1200+300", AccountKind::creditCard, 150000},
        {"-500", AccountKind::creditCard, 50000}, {"(500)", AccountKind::lineOfCredit, 50000},
        {"2,500", AccountKind::creditCard, 250000}, {"", AccountKind::creditCard, 0},
        {"  ", AccountKind::creditCard, 0},
        {"abc", AccountKind::creditCard, std::nullopt}, // reported, never a cleared limit
        {"1/0", AccountKind::creditCard, std::nullopt},
        {"abc", AccountKind::savings, 0}, // a savings account has no limit to read
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreditLimit::cents(c.text, c.kind), c.cents) << c.text.toStdString();
    EXPECT_EQ(CreditLimit::text(250000), "2500.00");
    EXPECT_EQ(CreditLimit::text(123456789), "1234567.89");
    // Zero shows as an empty field, and an empty field reads back as zero, so showing and reading
    // a missing limit agree.
    EXPECT_EQ(CreditLimit::text(0), "");
}

class AccountPaneStore : public test::StoreFixture { };

TEST_F(AccountPaneStore, BalanceHistoryIsOfferedOnlyForAKnownValuationAccount)
{
    const qint64 checking = makeAccount("Checking");
    const qint64 brokerage = makeAccount("Brokerage", "investment");
    const QList<PaneTab> three {PaneTab::transactions, PaneTab::spending, PaneTab::income};
    EXPECT_EQ(AccountPaneRules::offeredTabs(*store, std::nullopt), three);
    EXPECT_EQ(AccountPaneRules::offeredTabs(*store, checking), three);
    // No account with this id was made here, so an unknown id must fall back to the same three
    // tabs as no selection.
    EXPECT_EQ(AccountPaneRules::offeredTabs(*store, 9999), three);
    EXPECT_EQ(AccountPaneRules::offeredTabs(*store, brokerage),
        (QList<PaneTab> {PaneTab::transactions, PaneTab::spending, PaneTab::income, PaneTab::balances}));
}

TEST_F(AccountPaneStore, ACardReadsItsStoredLimit)
{
    const qint64 card = makeAccount("Visa", "creditCard");
    AccountDetails details;
    details.limitCents = 500000;
    ASSERT_TRUE(updateAccount(*store, card, "Visa", AccountKind::creditCard, details));
    sql(QStringLiteral(
        "INSERT INTO transactions(account_id, date, amount_cents) VALUES (%1, '2024-01-02', -120000)")
            .arg(card));
    // The insert went past the store, so the account it hands out has the new balance only after
    // this reload. The card then has 500000 - 120000 = 380000 left.
    store->reload();
    EXPECT_EQ(AccountPaneRules::remaining(*store, *store->account(card)),
        (AccountPaneRules::Remaining {"Remaining Credit", 380000}));
}

} // namespace
