/*
 * Builds the Insights page and keeps it in step with the store. load() fetches the insights and
 * showItems() spreads them over the sections, each with its own chip, list, model and delegate.
 * Clicks, buttons and the Enter key lead to show(), ignore() or addSchedule(). show() leaves a
 * marker in the store before it opens the account; a page built later finds the marker in its
 * constructor, scrolls to that insight and tints it briefly. While a reading is under way the
 * reading bar is shown, and its visibility doubles as the page's waiting state.
 */
#include "insights/InsightsView.h"

#include "core/Money.h"
#include "database/BesideReading.h"
#include "home/InsightDismissals.h"
#include "home/Insights.h"
#include "insights/InsightChip.h"
#include "insights/InsightKindStyle.h"
#include "insights/InsightListModel.h"
#include "insights/InsightRowDelegate.h"
#include "prefs/AppSettings.h"
#include "schedule/BoxedList.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleSheet.h"
#include "schedule/ScheduledList.h"
#include "store/AppStore.h"
#include "themes/ThemedText.h"
#include "widgets/DialogMove.h"
#include "widgets/PageColumn.h"
#include "widgets/ReadingBar.h"
#include "widgets/Typography.h"
#include "widgets/WrapRow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

namespace vesmor {

namespace {

constexpr int kPageWidth = 900;
// A return scrolls once the page has laid itself out, then tints the row for a moment.
constexpr int kScrollDelayMs = 400;
constexpr int kFlashMs = 2500;
constexpr int kPlaceWaitMs = 50;
// At 50 ms a wait, 100 waits give the list about 5 seconds to lay out the row.
constexpr int kMostPlaceWaits = 100;

} // namespace

// Groups what belongs to one kind. The view owns these records, while the widgets and the model
// they point to belong to their Qt parents.
struct InsightsView::Section {
    InsightKindStyle style;
    QWidget* box = nullptr;
    QLabel* heading = nullptr;
    InsightListModel* model = nullptr;
    FittedListView* list = nullptr;
    InsightRowDelegate* delegate = nullptr;
    InsightChip* chip = nullptr;
};

InsightsView::InsightsView(AppStore& store, OnOpen onOpen, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , onOpen_(std::move(onOpen))
{
    setObjectName(QStringLiteral("insightsView"));
    const PageColumn pageColumn(this, QStringLiteral("insightsPage"), kPageWidth);
    scroll_ = pageColumn.scroll;
    QWidget* content = pageColumn.content;
    QVBoxLayout* column = pageColumn.column;

    column->addWidget(buildHeader(content));
    column->addWidget(secondaryLabel(content,
        QStringLiteral("Things Vesmor noticed in your own transactions, worked out on this computer. Nothing "
                       "is sent anywhere."),
        TextStyle::caption));

    // The summary moves below the chips on a narrow page rather than off its edge.
    chipsRow_ = new QWidget(content);
    chipsRow_->setObjectName(QStringLiteral("insightChips"));
    auto* chipsAndSummary = new WrapRow(8, chipsRow_);
    auto* chipsBox = new QWidget(chipsRow_);
    auto* chips = new QHBoxLayout(chipsBox);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    // Sections are made in two passes: the record and its chip here, the rest in buildSection().
    // The chips row comes before the lists on the page, so the chips must exist first.
    for (const InsightKindStyle& style : InsightKindStyles::sections()) {
        auto* section = new Section {style};
        section->chip = new InsightChip(style.kind, chipsBox);
        chips->addWidget(section->chip);
        sections_.append(section);
    }
    chips->addStretch(1);
    chipsAndSummary->setLeading(chipsBox);
    summary_ = secondaryLabel(chipsRow_, {}, TextStyle::caption);
    summary_->setObjectName(QStringLiteral("insightsSummary"));
    summary_->setWordWrap(false);
    chipsAndSummary->setTrailing(summary_);
    column->addWidget(chipsRow_);
    readingBar_ = new ReadingBar(content);
    readingBar_->hide();
    column->addWidget(readingBar_);

    note_ = secondaryLabel(content, {}, TextStyle::body);
    note_->setObjectName(QStringLiteral("insightsNote"));
    note_->setContentsMargins(0, 8, 0, 0);
    column->addWidget(note_);
    for (Section* section : sections_)
        column->addWidget(buildSection(content, *section));
    column->addStretch(1);

    scheduleSheet_ = new MovableSheet(this, [this](const QVariant&) { return buildScheduleSheet(); });
    // Forgets the insight once the sheet is gone, so that a later sheet can't be built from an old
    // one.
    connect(scheduleSheet_, &MovableSheet::presentedChanged, this, [this](bool shown) {
        if (!shown)
            scheduleTarget_.reset();
    });

    connect(&store_, &AppStore::revisionChanged, this, [this] { load(); });
    // The signal may come from a reading this page isn't waiting for, so it loads only while its
    // own bar is up.
    connect(&store_, &AppStore::readingBesideFinished, this, [this] {
        if (reading())
            load();
    });
    // returnToSpot() calls load() itself, so each branch loads once.
    if (store_.insightsSpot || store_.insightsReturn())
        returnToSpot();
    else
        load();
}

// Runs before QWidget deletes the children, so it frees the records alone and leaves their widgets
// to Qt.
InsightsView::~InsightsView()
{
    qDeleteAll(sections_);
}

QWidget* InsightsView::buildHeader(QWidget* parent)
{
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Insights"), header);
    title->setObjectName(QStringLiteral("pageTitle"));
    setTextStyle(title, TextStyle::title2);
    row->addWidget(title, 0, Qt::AlignBaseline);
    row->addStretch(1);
    showIgnored_ = new QPushButton(header);
    showIgnored_->setObjectName(QStringLiteral("showIgnored"));
    connect(showIgnored_, &QPushButton::clicked, this, [this] { showIgnored(); });
    row->addWidget(showIgnored_, 0, Qt::AlignBaseline);
    refresh_ = new QPushButton(QStringLiteral("Refresh"), header);
    refresh_->setObjectName(QStringLiteral("refreshInsights"));
    connect(refresh_, &QPushButton::clicked, this, [this] { load(); });
    row->addWidget(refresh_, 0, Qt::AlignBaseline);
    return header;
}

QWidget* InsightsView::buildSection(QWidget* parent, Section& section)
{
    section.box = new QWidget(parent);
    section.box->setObjectName(InsightKinds::rawValue(section.style.kind) + QStringLiteral("Section"));
    auto* column = new QVBoxLayout(section.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    section.heading = new QLabel(section.box);
    setTextStyle(section.heading, TextStyle::headline);
    section.heading->setContentsMargins(0, 8, 0, 0);
    column->addWidget(section.heading);
    column->addWidget(secondaryLabel(section.box, section.style.blurb, TextStyle::caption));

    section.model = new InsightListModel(section.box);
    section.list = new FittedListView(section.box);
    section.list->setAccessibleName(section.style.sectionTitle);
    section.list->setModel(section.model);
    section.delegate = new InsightRowDelegate(section.list, *section.model);
    section.list->setItemDelegate(section.delegate);
    section.list->installEventFilter(this);
    // The handlers below capture the model, which lives as long as the section's box, rather than
    // the reference to the section.
    const InsightListModel* model = section.model;
    connect(section.delegate, &ButtonRowDelegate::buttonClicked, this,
        [this, model](const QModelIndex& index, const QString& key, const QRect&) {
            // A copy, because acting on a button can reload the page and replace the model's rows
            // while the insight is still in use.
            const Insight insight = model->idea(index.row());
            // value() would give 0 for a missing ID, but the delegate offers these buttons only
            // when the ID they need exists.
            if (key == InsightRowDelegate::showKey || key == InsightRowDelegate::newerKey)
                show(insight, insight.txnIDs.value(0));
            else if (key == InsightRowDelegate::earlierKey)
                show(insight, insight.txnIDs.value(1));
            else if (key == InsightRowDelegate::addKey)
                addSchedule(insight);
            else
                ignore(insight);
        });
    connect(section.list, &QAbstractItemView::clicked, this, [this, model](const QModelIndex& index) {
        const Insight insight = model->idea(index.row());
        if (!insight.txnIDs.isEmpty())
            show(insight, insight.txnIDs.first());
    });
    column->addWidget(new BoxedList(nullptr, section.list, section.box));

    if (section.style.kind == InsightKind::recurring) {
        openScheduled_ = new QPushButton(QStringLiteral("Open Scheduled Transactions"), section.box);
        openScheduled_->setObjectName(QStringLiteral("openScheduled"));
        openScheduled_->setToolTip(QStringLiteral(
            "The Scheduled Transactions page lists these too, next to everything already scheduled"));
        connect(openScheduled_, &QPushButton::clicked, this, [this] {
            if (onOpen_)
                onOpen_(SidebarItem::of(SidebarItem::Page::scheduled));
        });
        column->addWidget(openScheduled_, 0, Qt::AlignLeft);
    }
    return section.box;
}

// insightsAtHand() gives nothing while the insights are still being read. The page then keeps the
// rows it has under the reading bar, and readingBesideFinished brings it back here. An empty list
// is a real answer and reaches showItems().
void InsightsView::load()
{
    std::optional<QList<Insight>> items = insightsAtHand(store_);
    readingBar_->setVisible(!items);
    if (!items) {
        // Neither "All clear" nor a count before anything was read.
        if (items_.isEmpty()) {
            summary_->clear();
            note_->hide();
        }
        return;
    }
    items_ = std::move(*items);
    showItems();
}

// Asks isHidden() and not isVisible(), which would also be false whenever the page itself isn't on
// screen.
bool InsightsView::reading() const
{
    return !readingBar_->isHidden();
}

// With three duplicates and one recurring payment the summary says "4 to look at", the chips read
// 3, 0, 0 and 1, and the two empty sections are hidden. The summary is a child of the chips row
// and disappears with it when insights are turned off; the note then explains why.
void InsightsView::showItems()
{
    const int ignored = dismissedInsightCount(store_);
    showIgnored_->setText(QStringLiteral("Show Ignored (%1)").arg(ignored));
    showIgnored_->setVisible(ignored > 0);

    const bool on = AppSettings::smartInsights();
    chipsRow_->setVisible(on);
    summary_->setText(
        items_.isEmpty() ? QStringLiteral("All clear") : QStringLiteral("%1 to look at").arg(items_.size()));
    if (!on)
        note_->setText(
            QStringLiteral("Insights are turned off. Turn them on in Settings ▸ General ▸ Smart Features."));
    else
        note_->setText(
            QStringLiteral("Nothing to report right now. Insights appear as Vesmor sees more of your "
                           "transactions."));
    note_->setVisible(!on || items_.isEmpty());

    for (Section* section : sections_) {
        // Keeps the order of items_ within each kind. Sections without rows are still given their
        // empty list, so that no old rows stay in a hidden model.
        QList<Insight> ofKind;
        for (const Insight& insight : items_) {
            if (insight.kind == section->style.kind)
                ofKind.append(insight);
        }
        section->chip->setCount(int(ofKind.size()));
        section->heading->setText(section->style.sectionTitle + QStringLiteral(" (%1)").arg(ofKind.size()));
        section->box->setVisible(!ofKind.isEmpty());
        section->model->setIdeas(ofKind);
    }
}

// The new UUID makes each request distinct, even for a transaction asked for before. onOpen_ comes
// last: the store must already hold the request and the way back when it runs, and it may replace
// this page, so nothing here touches the view afterwards.
void InsightsView::show(const Insight& insight, qint64 txnID)
{
    store_.setHighlightRequest(HighlightRequest {insight.accountID, txnID, QUuid::createUuid()});
    store_.setInsightsReturn(InsightsReturn {insight.accountID, insight.id});
    store_.insightsSpot = insight.id;
    if (onOpen_)
        onOpen_(SidebarItem::accountOf(insight.accountID));
}

// Doesn't change the lists itself; the row goes when load() next runs.
void InsightsView::ignore(const Insight& insight)
{
    dismissInsight(store_, insight.id);
}

void InsightsView::showIgnored()
{
    restoreDismissedInsights(store_);
}

// The target is set before the sheet is asked for, because buildScheduleSheet() reads it and not
// the item's value.
void InsightsView::addSchedule(const Insight& insight)
{
    scheduleTarget_ = insight;
    scheduleSheet_->setItem(insight.id);
}

// Gives no sheet unless the insight carries both a suggested rule and a draft, as both are
// dereferenced below.
QWidget* InsightsView::buildScheduleSheet()
{
    if (!scheduleTarget_ || !scheduleTarget_->suggestedRule || !scheduleTarget_->suggestedDraft)
        return nullptr;
    const Insight insight = *scheduleTarget_;
    // The save callback runs after this function has returned, so it holds its own copies of draft
    // and payee.
    auto* sheet = new ScheduleSheet(insight.payee, *insight.suggestedRule, weekdayNames(),
        [this, draft = *insight.suggestedDraft, payee = insight.payee](const ScheduleRule& rule) {
            // The qualified name is needed: without it the member addSchedule() of this class
            // would be found and hide the free function.
            const bool added = vesmor::addSchedule(store_, draft, rule);
            if (added)
                store_.setStatusMessage(
                    QStringLiteral("“") + payee + QStringLiteral("” is now a scheduled transaction."));
            return sheetOutcome(store_, added);
        });
    sheet->showAmount(Money::formatWithSymbol(insight.suggestedDraft->amountCents));
    return sheet;
}

// insightsSpot wins over the insight named in insightsReturn(). The choice is copied out before
// both are cleared, and they are cleared before anything else happens, so one visit to an account
// leads to one scroll. An insight no longer in items_ gets none.
void InsightsView::returnToSpot()
{
    const std::optional<QString> spot = store_.insightsSpot
        ? store_.insightsSpot
        : (store_.insightsReturn() ? std::optional<QString>(store_.insightsReturn()->insightID)
                                   : std::nullopt);
    store_.setInsightsReturn(std::nullopt);
    store_.insightsSpot.reset();
    load();
    if (!spot)
        return;
    const bool present = std::any_of(
        items_.cbegin(), items_.cend(), [&spot](const Insight& insight) { return insight.id == *spot; });
    // Having this view as its context, the timer is dropped if the page closes first.
    if (present)
        QTimer::singleShot(kScrollDelayMs, this, [this, id = *spot] { highlight(id); });
}

// Looks the insight up afresh at each attempt, since a load between two waits may have moved its
// row to another index. If it has gone, the search ends without a scroll or a flash.
void InsightsView::highlight(const QString& insightID, int attempts)
{
    for (const Section* section : sections_) {
        const QList<Insight>& rows = section->model->ideas();
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (rows.at(row).id != insightID)
                continue;
            const QRect place = section->list->visualRect(section->model->index(int(row)));
            // A long list lays its rows out a batch at a time: the row may not have its place yet.
            if (!place.isValid() && attempts < kMostPlaceWaits) {
                QTimer::singleShot(
                    kPlaceWaitMs, this, [this, insightID, attempts] { highlight(insightID, attempts + 1); });
                return;
            }
            // visualRect() is in the list viewport's coordinates, while the scroll area needs
            // those of its content widget.
            const QPoint centre = section->list->viewport()->mapTo(scroll_->widget(), place.center());
            // The margin of half the viewport brings the row to the middle. Coming from the top
            // with a viewport 600 high and the row's centre at 1000, the page scrolls to 1000 -
            // 600 + 300 = 700, leaving the row 300 below the upper edge. Near either end of the
            // page the scroll bar's range limits this.
            scroll_->ensureVisible(centre.x(), centre.y(), 0, scroll_->viewport()->height() / 2);
            setFlash(insightID);
            QTimer::singleShot(kFlashMs, this, [this, insightID] {
                // Another row may have been flashed in the meantime; its tint must not be ended by
                // this older timer.
                if (flash() == insightID)
                    setFlash({});
            });
            return;
        }
    }
}

// Each delegate gets the same ID, which also clears the previous flash in whichever list had it.
// The delegate only stores the ID, so the viewports are repainted here.
void InsightsView::setFlash(const QString& insightID)
{
    for (Section* section : sections_) {
        section->delegate->setFlash(insightID);
        section->list->viewport()->update();
    }
}

// setFlash() keeps the delegates alike, so the first can answer for the rest.
QString InsightsView::flash() const
{
    return sections_.isEmpty() ? QString() : sections_.first()->delegate->flash();
}

// Lets Return and Enter do what a click on the current row does. With no current row the key
// passes on to the list; with one it is consumed, even if the insight has no transaction to open.
bool InsightsView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (const Section* section : sections_) {
            if (watched != section->list || (key != Qt::Key_Return && key != Qt::Key_Enter))
                continue;
            const QModelIndex current = section->list->currentIndex();
            if (!current.isValid())
                return false;
            const Insight insight = section->model->idea(current.row());
            if (!insight.txnIDs.isEmpty())
                show(insight, insight.txnIDs.first());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Gives null for a kind without a section. The accessors below use the result unchecked, so they
// must be called only with kinds that InsightKindStyles::sections() lists.
const InsightsView::Section* InsightsView::sectionOf(InsightKind kind) const
{
    for (const Section* section : sections_) {
        if (section->style.kind == kind)
            return section;
    }
    return nullptr;
}

InsightChip* InsightsView::chip(InsightKind kind) const
{
    return sectionOf(kind)->chip;
}

QWidget* InsightsView::section(InsightKind kind) const
{
    return sectionOf(kind)->box;
}

QLabel* InsightsView::sectionHeading(InsightKind kind) const
{
    return sectionOf(kind)->heading;
}

FittedListView* InsightsView::list(InsightKind kind) const
{
    return sectionOf(kind)->list;
}

InsightRowDelegate* InsightsView::delegate(InsightKind kind) const
{
    return sectionOf(kind)->delegate;
}

} // namespace vesmor
