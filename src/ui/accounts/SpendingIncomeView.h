#pragma once

#include "editor/InlineEditor.h"
#include "register/EditTarget.h"
#include "reports/BreakdownAtHand.h"
#include "reports/FollowedReportItems.h"
#include "reports/SpendingBreakdown.h"
#include "reports/SpendingSelection.h"
#include "window/ColumnLayout.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace vesmor {

class AppStore;
class DateFilterMenu;
class DonutChart;
class DonutLegendRow;
class GlyphButton;
class SpendingItemsModel;

// The Spending or the Income tab of an account page (or of all accounts): the payments or
// deposits of a period broken down by category one level at a time, as a ring chart with its
// legend, a breadcrumb of the levels opened, and the lines of the level, which can be edited in
// place, duplicated, given a status or deleted. It follows every change of the file.
class SpendingIncomeView : public QWidget {
    Q_OBJECT
public:
    SpendingIncomeView(
        AppStore& store, ReportKind kind, std::optional<qint64> accountID, QWidget* parent = nullptr);
    ~SpendingIncomeView() override;

    // The account page's search text; regroups without reading the file.
    void setSearch(const QString& search);

    const SpendingBreakdown& breakdown() const { return breakdown_; }
    const SpendingSelection& selection() const { return selection_; }
    void drill(const QString& groupID);
    void setPath(const QStringList& path);
    // The filters back to "Last Year", all banking and investing accounts and the top level.
    void clearFilters();
    bool isDefault() const;
    // Whether the period is being read beside the window, the page telling so meanwhile.
    bool reading() const { return reading_; }

    // A click on the list's row with the keys held then; two on one transaction within the
    // double-click time open its editor.
    void clickRow(int row, Qt::KeyboardModifiers modifiers);
    void openEditor(const ReportItem& item);
    void duplicate(const ReportItem& item);
    // The Delete keys: asks to delete the selected transactions; false when there is nothing to
    // ask (no selection, or an editor is open).
    bool askToDeleteSelection();
    void requestDelete(const QList<ReportItem>& items);
    // The row's context menu, built for the row's line.
    QMenu* rowMenu(const ReportItem& item);

    GlyphButton* backButton() const { return back_; }
    DateFilterMenu* dateMenu() const { return dates_; }
    QComboBox* scopePicker() const { return scope_; }
    QPushButton* clearButton() const { return clear_; }
    QLabel* summaryLabel() const { return summary_; }
    QList<QPushButton*> crumbButtons() const;
    QLabel* emptyText() const { return empty_; }
    DonutChart* chart() const { return chart_; }
    QLabel* totalLabel() const { return total_; }
    QList<QWidget*> legendRows() const;
    QTableView* list() const { return list_; }
    SpendingItemsModel* listModel() const { return model_; }
    InlineEditor* editor() const { return editor_; }
    const std::optional<EditTarget>& editTarget() const { return editTarget_; }
    QMessageBox* pendingConfirmation() const { return confirmation_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFilterBar();
    QWidget* buildChartArea();
    void buildList(QVBoxLayout* column);
    void fitColumns();
    void reload();
    void showLevel();
    void rebuildCrumbs();
    void rebuildLegend();
    void addLegendRow(const ReportGroup& group, std::optional<QColor> color, int indent);
    void refreshSummary();
    void hover(const std::optional<QString>& id);
    bool legendEvent(QWidget* row, QEvent* event);
    void openTarget(const EditTarget& target);
    void placeEditor();
    void closeEditor();
    void showRowMenu(const QPoint& position);

    AppStore& store_;
    std::optional<qint64> accountID_;
    FollowedReportItems followed_;
    SpendingBreakdown breakdown_;
    BreakdownAtHand breakdownAtHand_;
    SpendingSelection selection_;
    ColumnLayout columns_;
    bool fittingColumns_ = false;
    DateOption option_ = DateOption::lastYear;
    QDate customFrom_;
    QDate customTo_;
    ScopeChoice scopeChoice_ = ScopeChoice::banking;
    bool reading_ = false;
    // The last click, to tell a double click: its transaction and when it came.
    std::optional<qint64> lastTapTxn_;
    QElapsedTimer lastTap_;

    GlyphButton* back_ = nullptr;
    DateFilterMenu* dates_ = nullptr;
    QComboBox* scope_ = nullptr;
    QPushButton* clear_ = nullptr;
    QLabel* summary_ = nullptr;
    QHBoxLayout* crumbRow_ = nullptr;
    QLabel* empty_ = nullptr;
    DonutLegendRow* chartArea_ = nullptr;
    DonutChart* chart_ = nullptr;
    QVBoxLayout* legend_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* period_ = nullptr;
    QTableView* list_ = nullptr;
    SpendingItemsModel* model_ = nullptr;
    std::optional<EditTarget> editTarget_;
    QPointer<InlineEditor> editor_;
    QPointer<QMessageBox> confirmation_;
};

} // namespace vesmor
