/*
 * Turns a credit limit into the settings field's text and back, with 0 cents and empty text
 * standing for each other.
 */
#include "accounts/CreditLimit.h"

#include "core/Money.h"

#include <limits>

namespace vesmor::CreditLimit {

QString text(qint64 cents)
{
    if (cents == 0)
        return {};
    return Money::format(cents).remove(QLatin1Char(','));
}

std::optional<qint64> cents(const QString& text, AccountKind kind)
{
    if (!AccountKinds::hasCreditLimit(kind))
        return 0;
    QString typed = text;
    // Dropped before the empty test, so a lone "=" counts as an empty field.
    typed.remove(QLatin1Char('='));
    if (typed.trimmed().isEmpty())
        return 0;
    const std::optional<qint64> amount = Money::parse(typed);
    // The lowest qint64 has no positive counterpart, so negating it below would overflow.
    if (!amount || *amount == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return *amount < 0 ? -*amount : *amount;
}

QString problem(const QString& text)
{
    return QStringLiteral("“%1” is not an amount. Enter the credit limit as a number, for example 5,000.00, "
                          "or leave it empty for no limit.")
        .arg(text.trimmed());
}

} // namespace vesmor::CreditLimit
