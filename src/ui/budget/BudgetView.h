#pragma once

#include "budget/BudgetResult.h"
#include "budget/BudgetSheetModes.h"
#include "budget/BudgetTrend.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;

namespace vesmor {

class AppStore;
class BudgetAlertsView;
class BudgetCard;
class BudgetCategoryTable;
class BudgetCompareChart;
class BudgetHeader;
class BudgetIncomeCard;
class BudgetOverviewCard;
class BudgetTile;
class BudgetTrendChart;
class BudgetTypeSummaryView;
class MovableSheet;

// The page of one budget month: its header and tools, the summary tiles, spending by cost type,
// the category table, the income plan and the alerts, with the dialogs they open. It recomputes
// everything from the store whenever the month shown or the store's revision changes.
class BudgetView : public QWidget {
    Q_OBJECT
public:
    explicit BudgetView(AppStore& store, QWidget* parent = nullptr);
    ~BudgetView() override;

    // --- page state
    const BudgetMonth& month() const { return month_; }
    void setMonth(const BudgetMonth& month);
    const BudgetPlan& plan() const { return plan_; }
    const BudgetResult& result() const { return result_; }
    const BudgetResult& previous() const { return previous_; }
    const QHash<QString, qint64>& previousSpent() const { return previousSpent_; }
    const QList<BudgetTrendPoint>& trend() const { return trend_; }
    const QSet<QString>& collapsed() const { return collapsed_; }
    // How many times the page recomputed itself.
    int reloadCount() const { return reloads_; }

    // --- what the cards and the header ask for
    void presentItemSheet(const BudgetItemSheetMode& mode);
    void presentIncomeSheet(const BudgetIncomeSheetMode& mode);
    void presentDrill(const BudgetDrillTarget& target);
    void confirmRemoveItem(const BudgetItem& item);
    void confirmRemoveIncome(const BudgetIncomeSource& source);
    void promptSaveTemplate();
    void copyLastMonth();
    void applyTemplate(const BudgetTemplate& budgetTemplate, bool thisMonthOnly);
    // Saves the month as a template under the name with blanks trimmed; nothing for a blank name.
    void saveTemplate(const QString& name);

    // --- the parts, for tests and the window's picture export
    BudgetHeader* header() const { return header_; }
    QList<BudgetTile*> tiles() const { return tiles_; }
    BudgetTypeSummaryView* typeSummary() const { return typeSummary_; }
    BudgetOverviewCard* overview() const { return overview_; }
    BudgetTrendChart* trendChart() const { return trendChart_; }
    BudgetCompareChart* compareChart() const { return compareChart_; }
    BudgetCategoryTable* categoryTable() const { return categoryTable_; }
    BudgetIncomeCard* incomeCard() const { return incomeCard_; }
    BudgetAlertsView* alerts() const { return alerts_; }
    QScrollArea* scrollArea() const { return scroll_; }
    MovableSheet* itemSheet() const { return itemSheet_; }
    MovableSheet* drillSheet() const { return drillSheet_; }
    MovableSheet* incomeSheet() const { return incomeSheet_; }
    QMessageBox* pendingConfirmation() const { return confirmation_; }
    QDialog* templatePrompt() const { return templatePrompt_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString reloadKey() const;
    void reloadIfNeeded();
    void reload();
    void readTrend();
    void takeInTrend();
    void showState();
    QWidget* buildTiles();
    BudgetCard* buildTypeCard();
    QWidget* sheetFor(const QVariant& item);

    AppStore& store_;
    BudgetMonth month_;
    BudgetPlan plan_;
    BudgetResult result_;
    BudgetResult previous_;
    QHash<QString, qint64> previousSpent_;
    QList<BudgetTrendPoint> trend_;
    bool trendReading_ = false;
    QSet<QString> collapsed_;
    QString loadedKey_;
    int reloads_ = 0;

    QScrollArea* scroll_;
    BudgetHeader* header_;
    QList<BudgetTile*> tiles_;
    QLabel* typeEmpty_;
    QWidget* typeFilled_;
    QLabel* leftToBudget_;
    QWidget* leftToBudgetBlock_;
    BudgetTypeSummaryView* typeSummary_;
    BudgetOverviewCard* overview_;
    BudgetTrendChart* trendChart_;
    BudgetCompareChart* compareChart_;
    BudgetCategoryTable* categoryTable_;
    BudgetIncomeCard* incomeCard_;
    BudgetAlertsView* alerts_;
    MovableSheet* itemSheet_;
    MovableSheet* drillSheet_;
    MovableSheet* incomeSheet_;
    QPointer<QMessageBox> confirmation_;
    QPointer<QDialog> templatePrompt_;
};

} // namespace vesmor
