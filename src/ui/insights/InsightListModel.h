#pragma once

#include "schedule/IdeasListModel.h"

namespace vesmor {

// The insights of one section of the Insights page; a row that names a transaction says that a
// click opens it.
class InsightListModel : public IdeasListModel {
    Q_OBJECT
public:
    using IdeasListModel::IdeasListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace vesmor
