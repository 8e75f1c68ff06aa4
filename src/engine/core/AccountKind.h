#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace vesmor {

// The kinds of account, in the order every list of kinds follows. The case name is what the
// data file stores in accounts.kind.
enum class AccountKind {
    checking,
    cash,
    savings,
    moneyMarket,
    creditCard,
    lineOfCredit,
    investment,
    retirement,
    plan529,
    otherInvestment,
    trust,
    ugma,
    k401,
    k403b,
    ira,
    keogh,
    sep,
    simple,
    asset,
    liability,
    loanAuto,
    loanCommercial,
    loanConstruction,
    loanConsumer,
    loanHomeEquity,
    loan,
    loanMilitary,
    mortgage,
    loanSMB,
    loanStudent,
};

enum class AccountGroup { banking, investing, propertyDebt };

inline size_t qHash(AccountKind kind, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(kind), seed);
}

inline size_t qHash(AccountGroup group, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(group), seed);
}

} // namespace vesmor

namespace vesmor::AccountKinds {

// Every kind in declaration order.
const QList<AccountKind>& all();

// The stored name ("moneyMarket", "k401").
QString rawValue(AccountKind kind);

// Exact, case-sensitive match of a stored name; callers choose their own fall-back.
std::optional<AccountKind> fromRaw(const QString& raw);

// The display title ("Brokerage", "401(k)", "Debt").
QString title(AccountKind kind);

// The label in the account-type menu: the title, or a short form inside the Loans and
// Investments submenus ("Auto", "Other").
QString menuLabel(AccountKind kind);

AccountGroup group(AccountKind kind);

// Investing kinds: their balance is the latest valuation, not the sum of their transactions.
bool isValuation(AccountKind kind);

bool hasCreditLimit(AccountKind kind);

// The kinds offered at the top of the account-type menu, in its "Loans" and its
// "Investments" submenus. retirement is offered nowhere.
const QList<AccountKind>& menuTop();
const QList<AccountKind>& menuLoans();
const QList<AccountKind>& menuInvestments();

// The stored names of the valuation kinds, quoted and joined by ", ", to stand inside
// "kind IN (...)" of a statement.
const QString& valuationSQLList();

} // namespace vesmor::AccountKinds

namespace vesmor::AccountGroups {

const QList<AccountGroup>& all();

// The stored and shown name: "Banking", "Investing", "Property & Debt".
QString rawValue(AccountGroup group);

// The kinds of the group in declaration order.
QList<AccountKind> kinds(AccountGroup group);

} // namespace vesmor::AccountGroups
