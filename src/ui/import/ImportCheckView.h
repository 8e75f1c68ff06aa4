#pragma once

#include <QWidget>

class QLabel;
class QTableView;

namespace vesmor {

class AppStore;
class ImportCheckModel;

// The page that compares, account by account, the balance the exporting program wrote into
// the last imported QIF/QMTF file with what the imported transactions add up to. Read only.
class ImportCheckView : public QWidget {
    Q_OBJECT
public:
    explicit ImportCheckView(AppStore& store, QWidget* parent = nullptr);

    QLabel* summaryLabel() const { return summary_; }
    QTableView* table() const { return table_; }

private:
    void refresh();

    AppStore& store_;
    ImportCheckModel* model_;
    QLabel* empty_;
    QLabel* summary_;
    QLabel* note_;
    QTableView* table_;
};

} // namespace vesmor
