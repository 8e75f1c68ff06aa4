#pragma once

#include "reports/ReportCustomization.h"

#include <QAbstractItemModel>
#include <QAbstractListModel>
#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace vesmor {

// The accounts tab: the visible accounts under their group and kind, each row with a check box.
// A group's or kind's box is ticked while every visible account under it is, and ticking it
// ticks them all.
class AccountChoiceModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { name, type, columnCount_ };

    explicit AccountChoiceModel(ReportCustomization& state, QObject* parent = nullptr);

    // Lists the accounts again after the search or Include Hidden changed.
    void refresh();
    // Tells the view that ticks changed (All, None).
    void ticksChanged();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Node {
        QString name;
        QString type;
        QList<qint64> ids; // the visible accounts this row stands for
        int parent = -1;
        int row = 0;
        std::vector<int> children = {};
    };
    void build();
    const std::vector<int>& childrenOf(const QModelIndex& parent) const;

    ReportCustomization& state_;
    std::vector<Node> nodes_;
    std::vector<int> top_;
};

// The categories tab: every category the search leaves, with its tax mark and tax form.
class CategoryChoiceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { name, tax, taxForm, columnCount_ };

    explicit CategoryChoiceModel(ReportCustomization& state, QObject* parent = nullptr);

    void refresh();
    void ticksChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ReportCustomization& state_;
    QList<ReportCategory> shown_;
};

// A tag or payee list: the texts the search leaves, each with a check box.
class TextChoiceModel : public QAbstractListModel {
    Q_OBJECT
public:
    TextChoiceModel(ReportCustomization& state, const QStringList& items, QSet<QString>& selection,
        QObject* parent = nullptr);

    void refresh();
    void ticksChanged();
    const QStringList& shown() const { return shown_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    ReportCustomization& state_;
    const QStringList& items_;
    QSet<QString>& selection_;
    QStringList shown_;
};

} // namespace vesmor
