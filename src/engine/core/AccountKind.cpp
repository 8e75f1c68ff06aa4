/*
 * Holds the fixed facts about account kinds and groups: stored names, display texts, menu contents
 * and group membership. Names and labels come from one table indexed by the enumeration's value,
 * while groups are ranges of that same value, so the declaration order in the header carries
 * meaning. The lists and the lookup map are built on first use and then returned by reference or
 * searched for the rest of the run.
 */
#include "core/AccountKind.h"

#include <QHash>
#include <QStringList>

#include <array>

namespace vesmor {

namespace {

// One row of the table. The texts are read with fromLatin1, so they have to stay within Latin-1.
struct KindInfo {
    AccountKind kind;
    const char* raw;
    const char* title;
    const char* menuLabel;
};

// Indexed by the enumeration's value.
constexpr std::array<KindInfo, 30> kindTable = {{
    {AccountKind::checking, "checking", "Checking", "Checking"},
    {AccountKind::cash, "cash", "Cash", "Cash"},
    {AccountKind::savings, "savings", "Savings", "Savings"},
    {AccountKind::moneyMarket, "moneyMarket", "Money Market", "Money Market"},
    {AccountKind::creditCard, "creditCard", "Credit Card", "Credit Card"},
    {AccountKind::lineOfCredit, "lineOfCredit", "Line of Credit", "Line of Credit"},
    {AccountKind::investment, "investment", "Brokerage", "Brokerage"},
    {AccountKind::retirement, "retirement", "Retirement", "Retirement"},
    {AccountKind::plan529, "plan529", "529", "529"},
    {AccountKind::otherInvestment, "otherInvestment", "Other Investment", "Other"},
    {AccountKind::trust, "trust", "Trust", "Trust"},
    {AccountKind::ugma, "ugma", "UGMA", "UGMA"},
    {AccountKind::k401, "k401", "401(k)", "401(k)"},
    {AccountKind::k403b, "k403b", "403(b)", "403(b)"},
    {AccountKind::ira, "ira", "IRA", "IRA"},
    {AccountKind::keogh, "keogh", "KEOGH", "KEOGH"},
    {AccountKind::sep, "sep", "SEP", "SEP"},
    {AccountKind::simple, "simple", "SIMPLE", "SIMPLE"},
    {AccountKind::asset, "asset", "Property", "Asset"},
    {AccountKind::liability, "liability", "Debt", "Liability"},
    {AccountKind::loanAuto, "loanAuto", "Auto Loan", "Auto"},
    {AccountKind::loanCommercial, "loanCommercial", "Commercial Loan", "Commercial"},
    {AccountKind::loanConstruction, "loanConstruction", "Construction Loan", "Construction"},
    {AccountKind::loanConsumer, "loanConsumer", "Consumer Loan", "Consumer"},
    {AccountKind::loanHomeEquity, "loanHomeEquity", "Home Equity Loan", "Home Equity"},
    {AccountKind::loan, "loan", "Loan", "Loan"},
    {AccountKind::loanMilitary, "loanMilitary", "Military Loan", "Military"},
    {AccountKind::mortgage, "mortgage", "Mortgage", "Mortgage"},
    {AccountKind::loanSMB, "loanSMB", "SMB Loan", "SMB"},
    {AccountKind::loanStudent, "loanStudent", "Student Loan", "Student"},
}};

// Run at compile time by the assertion below: a row out of place stops the build, where otherwise
// info would return another kind's names. A kind added to the enumeration without a row at the end
// is not noticed, as only existing rows are compared.
constexpr bool tableFollowsDeclarationOrder()
{
    for (size_t i = 0; i < kindTable.size(); ++i) {
        if (static_cast<size_t>(kindTable[i].kind) != i)
            return false;
    }
    return true;
}
static_assert(tableFollowsDeclarationOrder());

// Indexes without a bounds check, so the kind must be a declared enumerator; numbers or text from
// outside have to be turned into a kind first, as fromRaw does for stored names.
const KindInfo& info(AccountKind kind)
{
    return kindTable[static_cast<size_t>(kind)];
}

} // namespace

namespace AccountKinds {

const QList<AccountKind>& all()
{
    static const QList<AccountKind> kinds = [] {
        QList<AccountKind> list;
        for (const KindInfo& row : kindTable)
            list.append(row.kind);
        return list;
    }();
    return kinds;
}

QString rawValue(AccountKind kind)
{
    return QString::fromLatin1(info(kind).raw);
}

std::optional<AccountKind> fromRaw(const QString& raw)
{
    // The map is filled from the table once, so a new row is recognised here without further
    // change. Raw names must stay unique, since a repeated key would replace the earlier kind.
    static const QHash<QString, AccountKind> byRaw = [] {
        QHash<QString, AccountKind> map;
        for (const KindInfo& row : kindTable)
            map.insert(QString::fromLatin1(row.raw), row.kind);
        return map;
    }();
    const auto found = byRaw.constFind(raw);
    if (found == byRaw.cend())
        return std::nullopt;
    return *found;
}

QString title(AccountKind kind)
{
    return QString::fromLatin1(info(kind).title);
}

QString menuLabel(AccountKind kind)
{
    return QString::fromLatin1(info(kind).menuLabel);
}

AccountGroup group(AccountKind kind)
{
    // Groups are spans of the declaration order: up to lineOfCredit (5) is banking, up to simple
    // (17) investing, the rest property and debt. Thus trust (10) fails the first test and passes
    // the second, and asset (18) fails both. A new kind has to be declared inside its group's
    // span; the table assertion does not check this. isDebt relies on the same order from
    // liability on.
    if (kind <= AccountKind::lineOfCredit)
        return AccountGroup::banking;
    if (kind <= AccountKind::simple)
        return AccountGroup::investing;
    return AccountGroup::propertyDebt;
}

bool isValuation(AccountKind kind)
{
    return group(kind) == AccountGroup::investing;
}

bool hasCreditLimit(AccountKind kind)
{
    return kind == AccountKind::creditCard || kind == AccountKind::lineOfCredit;
}

// The three menu lists are written by hand and not derived from the table, so a new kind stays out
// of the menus until it is added to one of them.
const QList<AccountKind>& menuTop()
{
    static const QList<AccountKind> kinds = {
        AccountKind::checking,
        AccountKind::cash,
        AccountKind::savings,
        AccountKind::moneyMarket,
        AccountKind::creditCard,
        AccountKind::lineOfCredit,
        AccountKind::asset,
        AccountKind::liability,
    };
    return kinds;
}

const QList<AccountKind>& menuLoans()
{
    static const QList<AccountKind> kinds = {
        AccountKind::loanAuto,
        AccountKind::loanCommercial,
        AccountKind::loanConstruction,
        AccountKind::loanConsumer,
        AccountKind::loanHomeEquity,
        AccountKind::loan,
        AccountKind::loanMilitary,
        AccountKind::mortgage,
        AccountKind::loanSMB,
        AccountKind::loanStudent,
    };
    return kinds;
}

const QList<AccountKind>& menuInvestments()
{
    // Menu order, which differs from the declaration order: plan529 stands before investment.
    static const QList<AccountKind> kinds = {
        AccountKind::plan529,
        AccountKind::investment,
        AccountKind::otherInvestment,
        AccountKind::trust,
        AccountKind::ugma,
        AccountKind::k401,
        AccountKind::k403b,
        AccountKind::ira,
        AccountKind::keogh,
        AccountKind::sep,
        AccountKind::simple,
    };
    return kinds;
}

// Built once from the table, beginning 'investment', 'retirement', 'plan529'. The names are quoted
// without escaping, which holds only while no raw name contains an apostrophe.
const QString& valuationSQLList()
{
    static const QString list = [] {
        QStringList quoted;
        for (AccountKind kind : all()) {
            if (isValuation(kind))
                quoted.append(QLatin1Char('\'') + rawValue(kind) + QLatin1Char('\''));
        }
        return quoted.join(QStringLiteral(", "));
    }();
    return list;
}

} // namespace AccountKinds

namespace AccountGroups {

const QList<AccountGroup>& all()
{
    static const QList<AccountGroup> groups
        = {AccountGroup::banking, AccountGroup::investing, AccountGroup::propertyDebt};
    return groups;
}

QString rawValue(AccountGroup group)
{
    switch (group) {
    case AccountGroup::banking:
        return QStringLiteral("Banking");
    case AccountGroup::investing:
        return QStringLiteral("Investing");
    case AccountGroup::propertyDebt:
        return QStringLiteral("Property & Debt");
    }
    // Reached only by a value outside the enumeration. With no default case, compilers can warn
    // when a new group lacks its name.
    return QString();
}

// Filters the full list through AccountKinds::group, so membership is decided in one place;
// banking gives the six kinds from checking to lineOfCredit.
QList<AccountKind> kinds(AccountGroup group)
{
    QList<AccountKind> result;
    for (AccountKind kind : AccountKinds::all()) {
        if (AccountKinds::group(kind) == group)
            result.append(kind);
    }
    return result;
}

} // namespace AccountGroups

} // namespace vesmor
