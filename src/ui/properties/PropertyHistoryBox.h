#pragma once

#include "properties/Properties.h"

#include <QAbstractTableModel>
#include <QGroupBox>
#include <QPalette>

class QTableView;

namespace vesmor {

class PropertyHistoryChart;

// The updates of a property, newest first: date, average, count and a delete mark.
class PropertyHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { dateColumn, averageColumn, countColumn, deleteColumn, columnCount_ };

    using QAbstractTableModel::QAbstractTableModel;

    void setHistory(const QList<HomeSnapshot>& history);
    // The palette the secondary texts and marks are drawn against.
    void setPalette(const QPalette& palette);
    QString dateAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<HomeSnapshot> newestFirst_;
    QPalette palette_;
};

// The History box of the property editor: a chart once there are two updates, and one row per
// update whose trash mark (or the Delete key) removes that day's update at once.
class PropertyHistoryBox : public QGroupBox {
    Q_OBJECT
public:
    explicit PropertyHistoryBox(QWidget* parent = nullptr);

    void setHistory(const QList<HomeSnapshot>& history);

    PropertyHistoryChart* chart() const { return chart_; }
    QTableView* table() const { return table_; }
    PropertyHistoryModel* model() const { return model_; }

Q_SIGNALS:
    void deleteRequested(const QString& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    PropertyHistoryChart* chart_;
    QTableView* table_;
    PropertyHistoryModel* model_;
};

} // namespace vesmor
