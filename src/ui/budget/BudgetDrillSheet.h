#pragma once

#include "budget/BudgetDrill.h"
#include "editor/InlineEditor.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTreeView;
class QVBoxLayout;

namespace vesmor {

class AppStore;
class BudgetDrillListModel;
class DonutChart;
class DonutLegendRow;
class GlyphButton;

// The spending drill-down of a budget section or category in one month: a ring chart of the
// level shown with its legend and total, breadcrumbs to walk the category levels, and the
// transactions behind the level, which can be edited in place or deleted here. It follows every
// change of the file.
class BudgetDrillSheet : public QWidget {
    Q_OBJECT
public:
    BudgetDrillSheet(AppStore& store, const BudgetDrillTarget& target, const BudgetMonth& month,
        const QList<BudgetSection>& sections, QWidget* parent = nullptr);

    const BudgetDrill& drill() const { return drill_; }
    void drillInto(const QString& groupID);
    void goBack();
    void followCrumb(const QString& crumbID);

    QLabel* titleLabel() const { return title_; }
    GlyphButton* backButton() const { return back_; }
    QLabel* countLabel() const { return count_; }
    QLabel* emptyText() const { return empty_; }
    DonutChart* chart() const { return chart_; }
    QLabel* totalLabel() const { return total_; }
    QList<QWidget*> legendRows() const;
    QTreeView* list() const { return list_; }
    BudgetDrillListModel* listModel() const { return listModel_; }
    QPushButton* doneButton() const { return done_; }
    QMessageBox* pendingConfirmation() const { return confirmation_; }
    // The transaction whose lines are selected, if any.
    std::optional<qint64> selectedTxn() const { return selectedTxn_; }
    // The actions of a list line's context menu, in order.
    QList<QAction*> lineActions(const QModelIndex& index);
    void confirmDelete(qint64 txnID);

    // Opens the inline editor on the line's transaction in place of its first line; one editor
    // at a time.
    void openEditor(const QModelIndex& index);
    InlineEditor* editor() const { return editor_; }
    std::optional<qint64> editingTxn() const { return editingTxn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildChartArea();
    void buildList(QVBoxLayout* column);
    void fetch();
    void showLevel();
    void rebuildCrumbs();
    void rebuildLegend();
    void select(const QModelIndex& index);
    void restoreSelection();
    void lineClicked(const QModelIndex& index);
    void lineDoubleClicked(const QModelIndex& index);
    void placeEditor();
    void closeEditor();

    AppStore& store_;
    BudgetMonth month_;
    BudgetDrill drill_;
    std::optional<qint64> selectedTxn_;

    QLabel* title_;
    QPushButton* done_;
    QHBoxLayout* crumbRow_;
    GlyphButton* back_;
    QLabel* count_;
    DonutLegendRow* chartArea_;
    QLabel* empty_;
    DonutChart* chart_;
    QVBoxLayout* legend_;
    QLabel* total_;
    QTreeView* list_;
    BudgetDrillListModel* listModel_;
    QPointer<QMessageBox> confirmation_;
    QPointer<InlineEditor> editor_;
    std::optional<qint64> editingTxn_;
};

} // namespace vesmor
