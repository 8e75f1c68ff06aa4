#pragma once

#include "home/Insight.h"
#include "window/SidebarItem.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace vesmor {

class AppStore;
class FittedListView;
class InsightChip;
class InsightListModel;
class InsightRowDelegate;
class MovableSheet;
class ReadingBar;

// The Insights page: what the insights engine found in the user's own transactions, in four
// sections (duplicates, price changes, unusual repeats, payments to schedule). Each finding can
// be followed into its register, ignored, or for a repeating payment scheduled. After a return
// from a register the page scrolls to the finding that was followed and tints it for a moment.
// The page asks the engine again on every revision of the store and on Refresh.
class InsightsView : public QWidget {
    Q_OBJECT
public:
    using OnOpen = std::function<void(const SidebarItem&)>;

    InsightsView(AppStore& store, OnOpen onOpen, QWidget* parent = nullptr);
    ~InsightsView() override;

    // Asks the engine again. On a big book the first reading of the two years is made beside the
    // window: the page shows a moving bar, and what it showed, until the insights are in.
    void load();
    const QList<Insight>& items() const { return items_; }
    bool reading() const;

    // The actions of a row.
    void show(const Insight& insight, qint64 txnID);
    void ignore(const Insight& insight);
    void addSchedule(const Insight& insight);
    // Brings every ignored insight back.
    void showIgnored();

    // The parts a test or the focus chain reaches.
    QPushButton* showIgnoredButton() const { return showIgnored_; }
    QPushButton* refreshButton() const { return refresh_; }
    QWidget* chipsRow() const { return chipsRow_; }
    InsightChip* chip(InsightKind kind) const;
    QLabel* summaryCaption() const { return summary_; }
    QLabel* note() const { return note_; }
    QWidget* section(InsightKind kind) const;
    QLabel* sectionHeading(InsightKind kind) const;
    FittedListView* list(InsightKind kind) const;
    InsightRowDelegate* delegate(InsightKind kind) const;
    QPushButton* openScheduledButton() const { return openScheduled_; }
    MovableSheet* scheduleSheet() const { return scheduleSheet_; }
    QString flash() const;

protected:
    // Return on a row shows its first transaction, as a click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Section;

    QWidget* buildHeader(QWidget* parent);
    QWidget* buildSection(QWidget* parent, Section& section);
    void showItems();
    void returnToSpot();
    // Scrolls to the insight and tints it; `attempts` counts the waits for its row's place.
    void highlight(const QString& insightID, int attempts = 0);
    void setFlash(const QString& insightID);
    const Section* sectionOf(InsightKind kind) const;
    QWidget* buildScheduleSheet();

    AppStore& store_;
    OnOpen onOpen_;
    QList<Insight> items_;
    std::optional<Insight> scheduleTarget_;

    QScrollArea* scroll_ = nullptr;
    QPushButton* showIgnored_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QWidget* chipsRow_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* note_ = nullptr;
    ReadingBar* readingBar_ = nullptr;
    QPushButton* openScheduled_ = nullptr;
    QList<Section*> sections_;
    MovableSheet* scheduleSheet_ = nullptr;
};

} // namespace vesmor
