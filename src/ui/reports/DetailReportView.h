#pragma once

#include "reports/DetailReport.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <vector>

class QLabel;
class QTableView;

namespace vesmor {

// Every line of a detail report under the header of its category: the model behind the view.
// A month of a big book holds thousands of lines and all dates a million, so rows are found
// from positions, never built ahead.
class DetailReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { date, payee, account, memo, amount, columnCount_ };

    explicit DetailReportModel(DetailReport report, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The group a row belongs to, and whether the row is that group's header.
    int groupOf(int row) const;
    bool isHeader(int row) const;
    int headerRow(int group) const { return starts_[size_t(group)]; }
    const DetailReport& report() const { return report_; }

private:
    DetailReport report_;
    std::vector<int> starts_; // the header row of each group
    int rows_ = 0;
};

// The listing of a month (or any range) by category, each category's header staying at the top
// while its lines scroll, and the total of everything below.
class DetailReportView : public QWidget {
    Q_OBJECT
public:
    DetailReportView(const DetailReport& report, QWidget* parent = nullptr);

    QTableView* table() const { return table_; }
    // The header pinned over the top of the list, showing the category being scrolled.
    QWidget* pinnedHeader() const { return pinned_; }
    // The widths of the date, payee, account, memo (0: it takes what is left) and amount columns
    // in a list `room` wide.
    static QList<int> columnWidths(int room);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updatePinned();
    void fitColumns();

    DetailReportModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QWidget* pinned_ = nullptr;
    QLabel* pinnedName_ = nullptr;
    QLabel* pinnedTotal_ = nullptr;
};

} // namespace vesmor
