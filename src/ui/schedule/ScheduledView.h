#pragma once

#include "home/Insight.h"
#include "schedule/ScheduledList.h"
#include "window/SidebarItem.h"

#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace vesmor {

class AppStore;
class BoxedList;
class FittedListView;
class IdeasListModel;
class ReadingBar;
class MovableSheet;
class ScheduledListModel;

// The Scheduled Transactions page: every scheduled series of the file with its next due day,
// entered, skipped, edited or deleted from its row, and below them the repeating payments of the
// user's own register that could become schedules. The page reloads whenever the store's
// revision changes.
class ScheduledView : public QWidget {
    Q_OBJECT
public:
    using OnOpen = std::function<void(const SidebarItem&)>;
    // Where the ideas come from: the insights of the file, or nothing while a big book's are read
    // beside the window (the ideas then show a moving bar, or what they showed, until they are
    // in). Asked only while Smart Insights is on; the page keeps the recurring ones.
    using IdeaSource = std::function<std::optional<QList<Insight>>(AppStore&)>;

    ScheduledView(AppStore& store, OnOpen onOpen, IdeaSource ideas = {}, QWidget* parent = nullptr);
    ~ScheduledView() override;

    // Reads the series and the ideas again.
    void load();

    const QList<ScheduledItem>& items() const { return items_; }
    const QList<Insight>& ideas() const { return ideas_; }
    bool ideasReading() const { return ideasReading_; }

    // The parts a test or the focus chain reaches.
    FittedListView* scheduledList() const { return scheduledList_; }
    FittedListView* ideasList() const { return ideasList_; }
    QLabel* scheduledHeading() const { return scheduledHeading_; }
    QLabel* scheduledEmpty() const { return scheduledEmpty_; }
    QLabel* ideasHeading() const { return ideasHeading_; }
    QLabel* ideasNote() const { return ideasNote_; }
    MovableSheet* ruleSheet() const { return ruleSheet_; }
    MovableSheet* ideaSheet() const { return ideaSheet_; }
    QMessageBox* deleteConfirmation() const { return deleting_; }
    QMenu* rowMenu() const { return rowMenu_; }

    // The row actions, by row of the scheduled list.
    void enterNext(int row);
    void skipNext(int row);
    void editSchedule(int row);
    void showInAccount(int row);
    void confirmDelete(int row);

    // The idea actions, by row of the ideas list.
    void showIdeaTransaction(int row);
    void addIdeaSchedule(int row);
    void ignoreIdea(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildScheduledSection(QWidget* parent);
    QWidget* buildIdeasSection(QWidget* parent);
    void showRows();
    void showIdeas(bool insightsOn);
    void openRowMenu(int row, const QPoint& globalPos, bool withEntering);
    void openIdeaMenu(int row, const QPoint& globalPos);
    FittedListView* listOf(QObject* watched) const;
    std::optional<ScheduledLine> lineAt(int row) const;
    QWidget* buildRuleSheet();
    QWidget* buildIdeaSheet();

    AppStore& store_;
    OnOpen onOpen_;
    IdeaSource ideaSource_;
    QList<ScheduledItem> items_;
    QList<Insight> ideas_;
    bool ideasReading_ = false;

    ScheduledListModel* scheduledModel_;
    IdeasListModel* ideasModel_;
    QLabel* scheduledHeading_ = nullptr;
    QLabel* scheduledEmpty_ = nullptr;
    FittedListView* scheduledList_ = nullptr;
    BoxedList* scheduledBox_ = nullptr;
    QLabel* ideasHeading_ = nullptr;
    QLabel* ideasNote_ = nullptr;
    FittedListView* ideasList_ = nullptr;
    BoxedList* ideasBox_ = nullptr;
    ReadingBar* ideasReadingBar_ = nullptr;

    std::optional<ScheduledItem> editTarget_;
    std::optional<Insight> ideaTarget_;
    MovableSheet* ruleSheet_;
    MovableSheet* ideaSheet_;
    QPointer<QMessageBox> deleting_;
    QPointer<QMenu> rowMenu_;
};

} // namespace vesmor
