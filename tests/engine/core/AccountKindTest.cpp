/*
 * Pins down the fixed tables that describe account kinds: their raw texts, titles, menu labels,
 * groups and menus. The list of all kinds is the common thread, since the groups are checked as
 * consecutive stretches of it and the menus are counted against it. Adding or reordering a kind
 * therefore touches several of these expectations at once.
 */
#include "core/AccountKind.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace vesmor;

TEST(AccountKind, RawValuesRoundTripAndAreExact)
{
    const QList<AccountKind>& kinds = AccountKinds::all();
    ASSERT_EQ(kinds.size(), 30);
    EXPECT_EQ(kinds.first(), AccountKind::checking);
    EXPECT_EQ(kinds.last(), AccountKind::loanStudent);
    // Collects the raw texts so that the size check below proves all 30 differ.
    QSet<QString> raws;
    for (AccountKind kind : kinds) {
        raws.insert(AccountKinds::rawValue(kind));
        EXPECT_EQ(AccountKinds::fromRaw(AccountKinds::rawValue(kind)), kind);
    }
    EXPECT_EQ(raws.size(), 30);

    EXPECT_EQ(AccountKinds::fromRaw("k403b"), AccountKind::k403b);
    EXPECT_EQ(AccountKinds::rawValue(AccountKind::loanSMB), "loanSMB");
    // The lookup neither folds case nor trims, and it doesn't accept titles: "Brokerage" is the
    // title of the investment kind, and "401(k)" that of k401.
    for (const char* unknown : {"Checking", "brokerage", "CHECKING", "checking ", "", "Brokerage", "401(k)"})
        EXPECT_FALSE(AccountKinds::fromRaw(unknown).has_value()) << unknown;
}

// Title and menu label often agree, but the label can be shorter where the menu already gives the
// context: "Home Equity Loan" against "Home Equity". For property and debt the two use different
// words.
TEST(AccountKind, TitlesLabelsAndGroups)
{
    const struct {
        AccountKind kind;
        const char* title;
        const char* label;
        AccountGroup group;
    } cases[] = {
        {AccountKind::checking, "Checking", "Checking", AccountGroup::banking},
        {AccountKind::lineOfCredit, "Line of Credit", "Line of Credit", AccountGroup::banking},
        {AccountKind::investment, "Brokerage", "Brokerage", AccountGroup::investing},
        {AccountKind::plan529, "529", "529", AccountGroup::investing},
        {AccountKind::otherInvestment, "Other Investment", "Other", AccountGroup::investing},
        {AccountKind::k401, "401(k)", "401(k)", AccountGroup::investing},
        {AccountKind::simple, "SIMPLE", "SIMPLE", AccountGroup::investing},
        {AccountKind::asset, "Property", "Asset", AccountGroup::propertyDebt},
        {AccountKind::liability, "Debt", "Liability", AccountGroup::propertyDebt},
        {AccountKind::loanHomeEquity, "Home Equity Loan", "Home Equity", AccountGroup::propertyDebt},
        {AccountKind::loanSMB, "SMB Loan", "SMB", AccountGroup::propertyDebt},
        {AccountKind::loanStudent, "Student Loan", "Student", AccountGroup::propertyDebt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountKinds::title(c.kind), c.title);
        EXPECT_EQ(AccountKinds::menuLabel(c.kind), c.label);
        EXPECT_EQ(AccountKinds::group(c.kind), c.group) << c.title;
    }
}

TEST(AccountKind, ValuationAndCreditLimitKinds)
{
    int valuations = 0;
    for (AccountKind kind : AccountKinds::all()) {
        // A kind is a valuation kind exactly when it belongs to the investing group, so a kind
        // added there has to appear in the SQL list below as well.
        EXPECT_EQ(AccountKinds::isValuation(kind), AccountKinds::group(kind) == AccountGroup::investing);
        // The bool adds 1 for a valuation kind and 0 otherwise.
        valuations += AccountKinds::isValuation(kind);
        EXPECT_EQ(AccountKinds::hasCreditLimit(kind),
            kind == AccountKind::creditCard || kind == AccountKind::lineOfCredit);
    }
    EXPECT_EQ(valuations, 12);
    // Raw texts in single quotes, separated by commas, so that the result can stand inside the
    // brackets of an SQL IN. The order and spacing are part of the check.
    EXPECT_EQ(AccountKinds::valuationSQLList(),
        "'investment', 'retirement', 'plan529', 'otherInvestment', 'trust', 'ugma', 'k401', 'k403b', "
        "'ira', 'keogh', 'sep', 'simple'");
}

TEST(AccountKind, MenusOfferEveryKindButRetirementOnce)
{
    EXPECT_EQ(AccountKinds::menuTop(),
        (QList<AccountKind> {AccountKind::checking, AccountKind::cash, AccountKind::savings,
            AccountKind::moneyMarket, AccountKind::creditCard, AccountKind::lineOfCredit, AccountKind::asset,
            AccountKind::liability}));
    EXPECT_EQ(AccountKinds::menuLoans().first(), AccountKind::loanAuto);
    EXPECT_EQ(AccountKinds::menuLoans().last(), AccountKind::loanStudent);
    // This menu has an order of its own: plan529 stands before investment, although investment
    // comes first in the group.
    EXPECT_EQ(AccountKinds::menuInvestments(),
        (QList<AccountKind> {AccountKind::plan529, AccountKind::investment, AccountKind::otherInvestment,
            AccountKind::trust, AccountKind::ugma, AccountKind::k401, AccountKind::k403b, AccountKind::ira,
            AccountKind::keogh, AccountKind::sep, AccountKind::simple}));

    QList<AccountKind> offered
        = AccountKinds::menuTop() + AccountKinds::menuLoans() + AccountKinds::menuInvestments();
    // The 30 kinds without retirement make 29: 8 at the top, 11 investments and therefore 10
    // loans.
    EXPECT_EQ(offered.size(), 29);
    QSet<AccountKind> distinct(offered.cbegin(), offered.cend());
    // The set drops repeats, so an equal size means that no kind is offered in two menus.
    EXPECT_EQ(distinct.size(), 29);
    EXPECT_FALSE(distinct.contains(AccountKind::retirement));
    // The loan submenu keeps declaration order.
    QList<AccountKind> loans = AccountKinds::menuLoans();
    // Compares the enum values themselves, which rise in the order of declaration.
    EXPECT_TRUE(std::is_sorted(loans.cbegin(), loans.cend()));
}

TEST(AccountGroup, NamesAndKinds)
{
    ASSERT_EQ(AccountGroups::all().size(), 3);
    EXPECT_EQ(AccountGroups::rawValue(AccountGroup::banking), "Banking");
    EXPECT_EQ(AccountGroups::rawValue(AccountGroup::investing), "Investing");
    EXPECT_EQ(AccountGroups::rawValue(AccountGroup::propertyDebt), "Property & Debt");

    const QList<AccountKind> banking = AccountGroups::kinds(AccountGroup::banking);
    const QList<AccountKind> investing = AccountGroups::kinds(AccountGroup::investing);
    const QList<AccountKind> property = AccountGroups::kinds(AccountGroup::propertyDebt);
    // The 30 kinds fall into consecutive stretches of 6, 12 and 12, starting at positions 0, 6 and
    // 18. A new kind has to be placed within the stretch of its group, and the numbers here must
    // be adjusted to match.
    EXPECT_EQ(banking, AccountKinds::all().mid(0, 6));
    EXPECT_EQ(investing, AccountKinds::all().mid(6, 12));
    EXPECT_EQ(investing.first(), AccountKind::investment);
    EXPECT_EQ(investing.last(), AccountKind::simple);
    // Without a length, mid runs to the end of the list, so this group takes all kinds from
    // position 18 on.
    EXPECT_EQ(property, AccountKinds::all().mid(18));
}
