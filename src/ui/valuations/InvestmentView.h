#pragma once

#include "valuations/Valuations.h"

#include <QWidget>

#include <optional>

class QLabel;
class QListView;
class QPushButton;

namespace vesmor {

class AppStore;
class MovableSheet;
class ValuationChart;
class ValuationListModel;

// The balance history of one valuation account: its values as a line chart and as a table,
// newest first, with adding, editing and deleting values. It reads the history again after
// every change of the data file.
class InvestmentView : public QWidget {
    Q_OBJECT
public:
    InvestmentView(AppStore& store, qint64 accountID, bool showHeader, QWidget* parent = nullptr);

    const QList<ValuationEntry>& entries() const;
    // The selected row's id, also when that row is gone since.
    std::optional<qint64> selection() const { return selection_; }
    // The selected row while it is still listed.
    std::optional<ValuationEntry> selectedEntry() const;

    void select(std::optional<qint64> id);
    void openAdd();
    void openEdit(const ValuationEntry& entry);
    void askDelete(const ValuationEntry& entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();
    void refresh();
    void showContextMenu(const QPoint& position);

    AppStore& store_;
    qint64 accountID_;
    bool showHeader_;
    std::optional<qint64> selection_;
    std::optional<ValuationEntry> editing_;
    QWidget* header_;
    QLabel* name_;
    QLabel* updated_;
    QLabel* balance_;
    ValuationChart* chart_;
    ValuationListModel* model_;
    QListView* table_;
    QPushButton* edit_;
    QPushButton* delete_;
    MovableSheet* sheet_;
};

} // namespace vesmor
