/*
 * Holds a list of insights as a flat Qt model that is replaced as a whole; views get each row's
 * text from data(), while typed callers read the record through idea().
 */
#include "schedule/IdeasListModel.h"

namespace vesmor {

void IdeasListModel::setIdeas(const QList<Insight>& ideas)
{
    beginResetModel();
    ideas_ = ideas;
    endResetModel();
}

int IdeasListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent counts none.
    return parent.isValid() ? 0 : int(ideas_.size());
}

QVariant IdeasListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= ideas_.size())
        return {};
    const Insight& idea = ideas_.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return idea.title + QStringLiteral(", ") + idea.detail;
    return {};
}

} // namespace vesmor
