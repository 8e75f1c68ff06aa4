#pragma once

#include "core/Models.h"
#include "graphs/RegisterChart.h"
#include "reports/FollowedReportItems.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace vesmor {

class AppStore;
class BalanceTrendChart;
class ChartCrumbBar;
class SegmentedPicker;
class SpendingDonutPanel;

// The collapsible chart strip above a register: a property or debt account's balance over the
// period, or the income, expenses and net of the period, or its spending by category as a ring
// that drills into categories. The category drilled into is the page's, shared with the
// register, so the strip writes it back through pathChanged. Whether the card is open, which
// chart it shows and its period are program preferences, the same on every page.
class RegisterChartPanel : public QWidget {
    Q_OBJECT
public:
    RegisterChartPanel(AppStore& store, std::optional<qint64> accountID, QWidget* parent = nullptr);
    ~RegisterChartPanel() override;

    // The page's search text; it may name the category the ring starts at.
    void setSearch(const QString& search);
    const QStringList& path() const { return path_; }
    // The page's drill path; setting it announces nothing.
    void setPath(const QStringList& path);
    // The chosen path, or the category the search text names.
    QStringList effectivePath() const;
    bool showsBalance() const;

    const ReportItems& items() const { return items_; }
    const QList<RegisterChart::BalancePoint>& balance() const { return balance_; }

    // The height the page can give the strip. Below its whole height the chart gets shorter,
    // and where not even a short chart fits the strip stands aside (it hides, the preference
    // unchanged), so that the register under it keeps its rows in view.
    void setRoom(int height);
    bool standsAside() const { return standsAside_; }

    // Drills into the slice of that name, when it opens a deeper level.
    void choose(const QString& sliceName);
    // One level up.
    void goBack();

    QWidget* card() const { return card_; }
    QWidget* collapsedRow() const { return collapsed_; }
    QComboBox* periodMenu() const { return period_; }
    SegmentedPicker* kindPicker() const { return kind_; }
    QLabel* titleLabel() const { return title_; }
    // The title with its icon, shown in place of the kind picker for a balance chart.
    QWidget* titleBox() const { return titleBox_; }
    QWidget* filterChip() const { return chip_; }
    QLabel* filterLabel() const { return chipText_; }
    QPushButton* showAllButton() const { return showAll_; }
    ChartCrumbBar* crumbBar() const { return crumbs_; }
    QWidget* legend() const { return legend_; }
    QToolButton* hideButton() const { return hide_; }
    QToolButton* showButton() const { return show_; }
    BalanceTrendChart* lineChart() const { return line_; }
    SpendingDonutPanel* donut() const { return donut_; }

Q_SIGNALS:
    // The user drilled, went back or cleared the path.
    void pathChanged(const QStringList& path);

private:
    QWidget* buildCard();
    QWidget* buildToolbar(QWidget* parent);
    QWidget* buildLegend(QWidget* parent);
    QWidget* buildCollapsedRow();
    void preferencesChanged();
    void syncControls();
    void reloadIfNeeded();
    void load();
    void redraw();
    void fitRoom();
    void redrawDonut();
    void restyle();
    void writePath(const QStringList& path);
    std::optional<Account> account() const;

    AppStore& store_;
    std::optional<qint64> accountID_;
    QString search_;
    QStringList path_;
    FollowedReportItems followed_;
    ReportItems items_;
    QList<RegisterChart::BalancePoint> balance_;
    // The revision, account, period and open state the data was loaded for.
    QString loadedKey_;

    QWidget* card_ = nullptr;
    QWidget* collapsed_ = nullptr;
    QWidget* charts_ = nullptr;
    int room_ = QWIDGETSIZE_MAX;
    bool standsAside_ = false;
    // Show Chart was clicked on this pane: the chart shows even where it would stand aside.
    bool asked_ = false;
    QComboBox* period_ = nullptr;
    SegmentedPicker* kind_ = nullptr;
    QWidget* titleBox_ = nullptr;
    QLabel* titleIcon_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* chip_ = nullptr;
    QLabel* chipIcon_ = nullptr;
    QLabel* chipText_ = nullptr;
    QPushButton* showAll_ = nullptr;
    ChartCrumbBar* crumbs_ = nullptr;
    QWidget* legend_ = nullptr;
    QList<QLabel*> legendDots_;
    QToolButton* hide_ = nullptr;
    QToolButton* show_ = nullptr;
    QLabel* hiddenIcon_ = nullptr;
    BalanceTrendChart* line_ = nullptr;
    SpendingDonutPanel* donut_ = nullptr;
};

} // namespace vesmor
