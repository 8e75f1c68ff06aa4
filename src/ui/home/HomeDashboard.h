#pragma once

#include "home/HomeLoad.h"
#include "window/SidebarItem.h"

#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace vesmor {

class AppStore;
class MiniCalendarCard;

// The Home page: two columns of cards summing up the open file. Its figures are read once
// after every committed change, the year's figures and the insights beside the window on a big
// book; the account cards follow the account list and the "hideZeroBalances" preference without
// reading anything.
class HomeDashboard : public QScrollArea {
    Q_OBJECT
public:
    using OnOpen = std::function<void(const SidebarItem&)>;

    HomeDashboard(AppStore& store, OnOpen onOpen, QWidget* parent = nullptr);

    // Reads every card's figures and redraws the cards.
    void reload();

    const HomeData& data() const { return data_; }
    MiniCalendarCard* calendarCard() const { return calendar_; }
    // How often the figures were read, for checking that one change reads them once.
    int reloadCount() const { return reloadCount_; }

    static const QString hideZeroKey; // "hideZeroBalances"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRefresh(bool readData);
    void refresh();
    void takeInReadings();
    void loadRest();
    void rebuildCards();
    void rebuildLeft();
    void rebuildRight();
    void showNow();
    // Shown with the year's figures, the insights and the small calendar's days in, and the
    // cards drawn from them: no reading or redraw is still to come.
    bool showsAllItRead() const;
    // Logs once, in the "vesmor.startup" category, the first time the page shows all it read.
    void noteWhenComplete();
    // A column of cards: the sheet in view, and the one put together out of view until shown.
    struct Column {
        QVBoxLayout* holder = nullptr;
        QWidget* shown = nullptr;
        QWidget* next = nullptr;
    };
    QVBoxLayout* startColumn(Column& column);
    void showColumn(Column& column);
    void discardSheet(QWidget* sheet);
    void openAccount(qint64 id);
    void openRecent(const Txn& txn);

    AppStore& store_;
    OnOpen onOpen_;
    HomeData data_;
    int loadedRevision_ = -1;
    int reloadCount_ = 0;
    bool refreshQueued_ = false;
    bool dataQueued_ = false;
    bool rightQueued_ = false;
    bool restQueued_ = false;
    bool calendarQueued_ = false;
    bool completeNoted_ = false;
    Column leftColumn_;
    Column rightColumn_;
    MiniCalendarCard* calendar_;
};

} // namespace vesmor
