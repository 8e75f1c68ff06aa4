/*
 * Holds the scheduled lines as a flat list and gives each row's content as one joined text for
 * display and accessibility.
 */
#include "schedule/ScheduledListModel.h"

namespace vesmor {

void ScheduledListModel::setLines(const QList<ScheduledLine>& lines)
{
    // The whole list is replaced, so views drop their selection and old indexes.
    beginResetModel();
    lines_ = lines;
    endResetModel();
}

int ScheduledListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : int(lines_.size());
}

QVariant ScheduledListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= lines_.size())
        return {};
    const ScheduledLine& line = lines_.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        QStringList parts {line.title};
        if (!line.subtitle.isEmpty())
            parts << line.subtitle;
        parts << line.repeats << line.next;
        if (line.overdue)
            parts << QStringLiteral("Overdue");
        parts << line.amount;
        return parts.join(QStringLiteral(", "));
    }
    return {};
}

} // namespace vesmor
