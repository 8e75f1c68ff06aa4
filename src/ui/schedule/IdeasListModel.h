#pragma once

#include "home/Insight.h"

#include <QAbstractListModel>

namespace vesmor {

// The repeating payments the page offers to schedule, in the order the insights engine found
// them.
class IdeasListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setIdeas(const QList<Insight>& ideas);
    const QList<Insight>& ideas() const { return ideas_; }
    const Insight& idea(int row) const { return ideas_.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<Insight> ideas_;
};

} // namespace vesmor
