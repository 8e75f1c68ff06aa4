/*
 * Gives rows whose insight names a transaction a tooltip, and hands every other request to the
 * base model unchanged.
 */
#include "insights/InsightListModel.h"

namespace vesmor {

QVariant InsightListModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ToolTipRole && index.isValid() && index.row() < rowCount())
        return idea(index.row()).txnIDs.isEmpty()
            ? QString()
            : QStringLiteral("Click to see the transaction in its account");
    return IdeasListModel::data(index, role);
}

} // namespace vesmor
