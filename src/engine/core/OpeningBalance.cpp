#include "core/OpeningBalance.h"

namespace vesmor::OpeningBalance {

QString payee()
{
    return QStringLiteral("Opening Balance");
}

QString sqlCondition(const QString& alias)
{
    // Only the shape the Add Account sheet writes, and that a QIF file's opening balance takes
    // once its transfer to the account itself is dropped: a categorised, split or transferred
    // row of that payee is the user's own and keeps counting. The category is tested first, as
    // most rows have one.
    return QStringLiteral("(%1.category = '' AND %1.payee = 'Opening Balance' AND %1.transfer_account = '' "
                          "AND %1.split_count = 0)")
        .arg(alias);
}

} // namespace vesmor::OpeningBalance
