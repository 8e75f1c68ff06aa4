#pragma once

#include "reports/CategoryReport.h"

#include <QWidget>

class QTreeView;

namespace vesmor {

// The category summary: spending and income side by side as outlines of categories with a bar
// and a share of the column, and income minus spending below.
class CategoryReportView : public QWidget {
    Q_OBJECT
public:
    CategoryReportView(const CategoryTrees& trees, QWidget* parent = nullptr);

    QTreeView* spendingList() const { return spending_; }
    QTreeView* incomeList() const { return income_; }

private:
    QWidget* column(
        const QString& title, const QList<CatNode>& nodes, qint64 total, bool spending, QTreeView** list);

    QTreeView* spending_ = nullptr;
    QTreeView* income_ = nullptr;
};

} // namespace vesmor
