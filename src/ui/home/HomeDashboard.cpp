#include "home/HomeDashboard.h"

#include "home/DashCard.h"
#include "home/HomeCards.h"
#include "home/MiniCalendarCard.h"

#include "core/SessionRecords.h"
#include "database/BesideReading.h"
#include "home/HomeAccounts.h"
#include "home/HomeRatios.h"
#include "home/IncomeSlices.h"
#include "home/Insights.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "widgets/ReflowGrid.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace vesmor {

const QString HomeDashboard::hideZeroKey = QStringLiteral("hideZeroBalances");

namespace {

// Silent unless asked for (QT_LOGGING_RULES="vesmor.startup.info=true"): the start-up
// measurement waits for its line, as nothing else outside the program tells when Home is whole.
Q_LOGGING_CATEGORY(startupLog, "vesmor.startup", QtWarningMsg)

constexpr int gap = 16;
constexpr int columnWidth = 400;

bool hideZero()
{
    return AppSettings::boolValue(HomeDashboard::hideZeroKey).value_or(false);
}

} // namespace

HomeDashboard::HomeDashboard(AppStore& store, OnOpen onOpen, QWidget* parent)
    : QScrollArea(parent)
    , store_(store)
    , onOpen_(std::move(onOpen))
{
    setObjectName(QStringLiteral("homeDashboard"));
    setAccessibleName(QStringLiteral("Home"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("homeContent"));
    // Two columns while each has room for its cards' amounts; one above the other otherwise.
    auto* columns = new ReflowGrid(2, columnWidth, gap, false, content);
    columns->setContentsMargins(gap, gap, gap, gap);
    auto* leftHolder = new QWidget(content);
    auto* rightHolder = new QWidget(content);
    leftColumn_.holder = new QVBoxLayout(leftHolder);
    rightColumn_.holder = new QVBoxLayout(rightHolder);
    for (QVBoxLayout* column : {leftColumn_.holder, rightColumn_.holder})
        column->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(leftHolder);
    columns->addWidget(rightHolder);
    setWidget(content);

    // Kept across redraws; in the page from the start, hidden until its column shows it, so that
    // a page gone before its column was put together takes it along.
    calendar_ = new MiniCalendarCard(
        store_, [this] { onOpen_(SidebarItem::of(SidebarItem::Page::calendar)); }, rightHolder);
    calendar_->hide();

    connect(&store_, &AppStore::revisionChanged, this, [this] { scheduleRefresh(true); });
    connect(&store_, &AppStore::accountsChanged, this, [this] { scheduleRefresh(false); });
    connect(&AppSettings::notifier(), &SettingsNotifier::changed, this, [this](const QString& key) {
        if (key == hideZeroKey || key == QLatin1String("smartInsights")
            || key == QLatin1String("currencyCode")) {
            // The counts of before Smart Insights was switched on tell nothing of now.
            if (key == QLatin1String("smartInsights"))
                data_.insights.reset();
            scheduleRefresh(key == QLatin1String("smartInsights"));
        }
    });
    connect(&store_, &AppStore::readingBesideFinished, this, &HomeDashboard::takeInReadings);
    reload();
}

void HomeDashboard::reload()
{
    ++reloadCount_;
    loadedRevision_ = store_.revision();
    HomeData figures = loadHomeFigures(store_);
    // While figures are read beside the window, their cards show what they showed.
    if (figures.stats)
        data_.stats = std::move(figures.stats);
    data_.large = figures.large;
    if (data_.large) {
        // The right column reads what only it shows, and the small calendar its weeks, on the
        // turn after, and shows what it showed until then.
        restQueued_ = true;
        calendarQueued_ = true;
    } else {
        loadRest();
        calendar_->load();
    }
    rebuildCards();
}

void HomeDashboard::loadRest()
{
    std::optional<InsightSummary> shown = std::move(data_.insights);
    loadHomeRest(store_, data_);
    // While the insights are read beside the window, their card shows what it showed.
    if (!data_.insights)
        data_.insights = std::move(shown);
}

void HomeDashboard::scheduleRefresh(bool readData)
{
    // A committed change announces itself several times (accounts, revision); the page reads
    // and redraws once for all of them.
    dataQueued_ = dataQueued_ || readData;
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    // A change still on its way to the disk is read once it is in, not while the window waits.
    QTimer::singleShot(0, this, [this] { store_.whenFileFree(this, [this] { refresh(); }); });
}

void HomeDashboard::refresh()
{
    refreshQueued_ = false;
    const bool readData = dataQueued_ || store_.revision() != loadedRevision_;
    dataQueued_ = false;
    if (readData)
        reload();
    else
        rebuildCards();
}

void HomeDashboard::takeInReadings()
{
    bool changed = false;
    if (std::optional<HomeStats> stats = homeStatsAtHand(store_); stats && stats != data_.stats) {
        data_.stats = std::move(stats);
        changed = true;
    }
    if (std::optional<InsightSummary> summary = insightSummaryAtHand(store_);
        summary && summary != data_.insights) {
        data_.insights = std::move(summary);
        changed = true;
    }
    if (changed)
        rebuildCards();
    // The small calendar takes in its own reading before the page looks at the finished ones
    // (its connection was made first), so its days may be the last thing that came in.
    noteWhenComplete();
}

QVBoxLayout* HomeDashboard::startColumn(Column& column)
{
    if (column.next)
        discardSheet(std::exchange(column.next, nullptr));
    // Out of view until shown whole: each card shown in view on its own would ask the display
    // server where the pointer is, and wait for the answer, a dozen times per redraw.
    column.next = new QWidget(column.holder->parentWidget());
    column.next->hide();
    auto* cards = new QVBoxLayout(column.next);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(gap);
    return cards;
}

void HomeDashboard::showColumn(Column& column)
{
    if (!column.next)
        return;
    // Shown while their sheet is out of view, the cards cost nothing to show.
    QLayout* cards = column.next->layout();
    for (int i = 0; i < cards->count(); ++i) {
        if (QWidget* card = cards->itemAt(i)->widget())
            card->show();
    }
    if (column.shown) {
        column.holder->removeWidget(column.shown);
        discardSheet(column.shown);
    }
    column.shown = std::exchange(column.next, nullptr);
    column.holder->addWidget(column.shown);
    column.shown->show();
}

void HomeDashboard::discardSheet(QWidget* sheet)
{
    // The small calendar is kept across redraws: it goes back to the page, hidden, until a
    // column takes it again.
    if (calendar_->parentWidget() == sheet) {
        calendar_->hide();
        calendar_->setParent(rightColumn_.holder->parentWidget());
    }
    // Out of the page at once; deleted once the event that asked for the redraw is over.
    sheet->hide();
    sheet->setParent(nullptr);
    sheet->deleteLater();
}

void HomeDashboard::rebuildCards()
{
    rebuildLeft();
    if (!data_.large) {
        rebuildRight();
        showNow();
        noteWhenComplete();
        return;
    }
    showNow();
    // On a big book the two columns are put together on two turns of the events, so that the
    // window answers in between; until its turn the right column shows what it showed.
    if (rightQueued_)
        return;
    rightQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            rightQueued_ = false;
            if (std::exchange(restQueued_, false))
                loadRest();
            if (std::exchange(calendarQueued_, false))
                calendar_->load();
            rebuildRight();
            showNow();
            noteWhenComplete();
        },
        Qt::QueuedConnection);
}

void HomeDashboard::rebuildLeft()
{
    QVBoxLayout* column = startColumn(leftColumn_);
    const QList<Account>& all = store_.accounts();
    const bool zeroHidden = hideZero();
    const auto open = [this](qint64 id) { openAccount(id); };

    const struct {
        const char* title;
        CardAccent accent;
        const QSet<AccountKind>& kinds;
    } groups[] = {
        {"Bank Accounts", CardAccent::bank, HomeKinds::bank()},
        {"Credit Cards", CardAccent::credit, HomeKinds::cards()},
        {"Investment Accounts", CardAccent::investment, HomeKinds::invest()},
        {"Assets", CardAccent::assets, HomeKinds::assets()},
        {"Liabilities", CardAccent::liabilities, HomeKinds::debts()},
    };
    for (const auto& group : groups) {
        const QList<Account> accounts = homeAccounts(all, group.kinds, zeroHidden);
        if (!accounts.isEmpty())
            column->addWidget(
                HomeCards::accountCard(QString::fromLatin1(group.title), group.accent, accounts, open));
    }
    column->addWidget(HomeCards::netWorthCard(store_.netWorthCents()));
    column->addWidget(HomeCards::yearToDateCard(data_.stats));
    column->addStretch(1);
}

void HomeDashboard::rebuildRight()
{
    QVBoxLayout* column = startColumn(rightColumn_);
    const QList<Account>& all = store_.accounts();
    const bool zeroHidden = hideZero();
    if (AppSettings::smartInsights())
        column->addWidget(HomeCards::insightsCard(
            data_.insights, [this] { onOpen_(SidebarItem::of(SidebarItem::Page::insights)); }));
    if (QWidget* budget = HomeCards::budgetCard(
            data_.budget, [this] { onOpen_(SidebarItem::of(SidebarItem::Page::budget)); }))
        column->addWidget(budget);
    column->addWidget(HomeCards::recentCard(data_.recent, [this](const Txn& txn) { openRecent(txn); }));
    column->addWidget(HomeCards::remindersCard(data_.upcoming));
    column->addWidget(calendar_);
    column->addWidget(HomeCards::incomeCard(data_.stats));
    const QList<Account> cards = homeAccounts(all, HomeKinds::cards(), zeroHidden);
    if (!cards.isEmpty())
        column->addWidget(HomeCards::debtCard(cards, data_.limits));
    column->addWidget(HomeCards::ratiosCard(
        data_.stats ? std::optional(ratioRows(ratioFigures(*data_.stats, all))) : std::nullopt));
    column->addStretch(1);
}

void HomeDashboard::showNow()
{
    // A column put together shows at once, in place of the one it replaces, and lays out now:
    // left to the next turn of the events, a paint in between would show the page without it.
    showColumn(leftColumn_);
    showColumn(rightColumn_);
    widget()->layout()->activate();
}

bool HomeDashboard::showsAllItRead() const
{
    return data_.stats && data_.insights && !calendar_->reading() && !calendarQueued_ && !restQueued_
        && !rightQueued_
        && !refreshQueued_ && isVisible();
}

void HomeDashboard::noteWhenComplete()
{
    if (completeNoted_ || !showsAllItRead())
        return;
    completeNoted_ = true;
    qCInfo(startupLog, "Home complete");
}

void HomeDashboard::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // A small book's page is whole before it is first shown.
    noteWhenComplete();
}

void HomeDashboard::openAccount(qint64 id)
{
    onOpen_(SidebarItem::accountOf(id));
}

void HomeDashboard::openRecent(const Txn& txn)
{
    store_.setHighlightRequest(HighlightRequest {txn.accountID, txn.id, QUuid::createUuid()});
    store_.setHomeReturnAccount(txn.accountID);
    onOpen_(SidebarItem::accountOf(txn.accountID));
}

} // namespace vesmor
