#include "core/OpeningBalance.h"

namespace vesmor::OpeningBalance {

QString payee()
{
    return QStringLiteral("Opening Balance");
}

QString marketValuePayee()
{
    return QStringLiteral("Market Value Update");
}

QString sqlCondition(const QString& alias)
{
    // Only the shapes this program writes: the Add Account sheet's opening balance (and a QIF
    // file's, once its transfer to the account itself is dropped) and the Properties page's
    // update to the average estimate. A categorised, split or transferred row of either payee is
    // the user's own and keeps counting. The category is tested first, as most rows have one.
    return QStringLiteral("(%1.category = '' AND %1.payee IN ('Opening Balance', 'Market Value Update') "
                          "AND %1.transfer_account = '' AND %1.split_count = 0)")
        .arg(alias);
}

} // namespace vesmor::OpeningBalance
