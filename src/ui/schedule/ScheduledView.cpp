/*
 * Lists the scheduled series and the repeating payments that could become one, and turns clicks,
 * keys and menu choices into calls on the store. load() reads both sets and hands them to the two
 * list models. The row actions leave the rows as they are; the lists follow when the store's
 * revision changes and load() runs again. Actions take a row number and check it against the
 * present rows, so a number out of range does nothing. The two sheets are built from a copy of the
 * chosen entry, which is kept until the sheet closes.
 */
#include "schedule/ScheduledView.h"

#include "core/Money.h"

#include "core/DateUtil.h"
#include "database/BesideReading.h"
#include "home/InsightDismissals.h"
#include "prefs/AppSettings.h"
#include "schedule/BoxedList.h"
#include "schedule/IdeasListDelegate.h"
#include "schedule/IdeasListModel.h"
#include "schedule/ScheduleSheet.h"
#include "schedule/ScheduledListDelegate.h"
#include "schedule/ScheduledListModel.h"
#include "store/AppStore.h"
#include "themes/ThemedText.h"
#include "widgets/Alerts.h"
#include "widgets/DialogMove.h"
#include "widgets/PageColumn.h"
#include "widgets/ReadingBar.h"
#include "widgets/Typography.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vesmor {

namespace {

constexpr int kPageWidth = 1000;

// The text is set later by showRows() and showIdeas(), because it carries a count. The space above
// is a contents margin of the label itself: 4 for the first section, 12 for the second.
QLabel* sectionHeading(QWidget* parent, const QString& name, int topPadding)
{
    auto* heading = new QLabel(parent);
    heading->setObjectName(name);
    setTextStyle(heading, TextStyle::headline);
    heading->setContentsMargins(0, topPadding, 0, 0);
    return heading;
}

// Takes the place of a list without rows. The callers fill in the text, and showRows() and
// showIdeas() decide when it is seen.
QLabel* emptyNote(QWidget* parent, const QString& name)
{
    QLabel* note = secondaryLabel(parent, {}, TextStyle::body);
    note->setObjectName(name);
    note->setContentsMargins(0, 8, 0, 8);
    return note;
}

// Gives -1 when no row is current, so callers test for row >= 0 before they act on it.
int currentRow(const FittedListView* list)
{
    const QModelIndex index = list->currentIndex();
    return index.isValid() ? index.row() : -1;
}

} // namespace

// The models are made before the sections, since the lists attach to them while they are built.
// They are children of the page, which deletes them with itself.
ScheduledView::ScheduledView(AppStore& store, OnOpen onOpen, IdeaSource ideas, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , onOpen_(std::move(onOpen))
    , ideaSource_(std::move(ideas))
    , scheduledModel_(new ScheduledListModel(this))
    , ideasModel_(new IdeasListModel(this))
{
    setObjectName(QStringLiteral("scheduledView"));
    const PageColumn pageColumn(this, QStringLiteral("scheduledPage"), kPageWidth);
    QWidget* content = pageColumn.content;
    QVBoxLayout* column = pageColumn.column;

    auto* title = new QLabel(QStringLiteral("Scheduled Transactions"), content);
    title->setObjectName(QStringLiteral("pageTitle"));
    setTextStyle(title, TextStyle::title2);
    column->addWidget(title);
    column->addWidget(secondaryLabel(content,
        QStringLiteral("Bills, paychecks and transfers that repeat. Each one shows in its account and on the "
                       "Calendar and Home before it is due. Use Enter to record the next one as a real "
                       "transaction."),
        TextStyle::caption));
    column->addWidget(buildScheduledSection(content));
    column->addWidget(buildIdeasSection(content));
    column->addStretch(1);

    // The builder gets no argument and reads editTarget_, so editSchedule() fills that before it
    // gives the sheet its item. Once the sheet is gone the target is dropped, and the builder then
    // returns null.
    ruleSheet_ = new MovableSheet(this, [this] { return buildRuleSheet(); });
    connect(ruleSheet_, &MovableSheet::presentedChanged, this, [this](bool shown) {
        if (!shown)
            editTarget_.reset();
    });
    // Works as the rule sheet does, with ideaTarget_ filled by addIdeaSchedule().
    ideaSheet_ = new MovableSheet(this, [this] { return buildIdeaSheet(); });
    connect(ideaSheet_, &MovableSheet::presentedChanged, this, [this](bool shown) {
        if (!shown)
            ideaTarget_.reset();
    });

    connect(&store_, &AppStore::revisionChanged, this, [this] { load(); });
    // A finished reading matters only while the ideas wait for one. At other times the page
    // already has its insights, and loading again would repeat the work.
    connect(&store_, &AppStore::readingBesideFinished, this, [this] {
        if (ideasReading_)
            load();
    });
    // The first load comes last, because it fills the headings, notes and lists that the two build
    // methods create.
    load();
}

ScheduledView::~ScheduledView() = default;

QWidget* ScheduledView::buildScheduledSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    scheduledHeading_ = sectionHeading(section, QStringLiteral("scheduledHeading"), 4);
    column->addWidget(scheduledHeading_);
    scheduledEmpty_ = emptyNote(section, QStringLiteral("scheduledEmpty"));
    scheduledEmpty_->setText(
        QStringLiteral("Nothing is scheduled yet. Schedule a transaction from its account, or "
                       "pick one of the repeating payments below."));
    column->addWidget(scheduledEmpty_);

    scheduledList_ = new FittedListView(section);
    scheduledList_->setObjectName(QStringLiteral("scheduledList"));
    scheduledList_->setAccessibleName(QStringLiteral("Your scheduled transactions"));
    scheduledList_->setModel(scheduledModel_);
    auto* delegate = scheduledListDelegate(scheduledList_, *scheduledModel_);
    scheduledList_->setItemDelegate(delegate);
    // Key presses arrive at the list and mouse events at its viewport, so the filter watches both.
    // listOf() leads either one back to the list.
    scheduledList_->installEventFilter(this);
    scheduledList_->viewport()->installEventFilter(this);
    // A key other than enter and skip opens the menu just under the button. That menu leaves out
    // Enter and Skip, which the row already offers as buttons.
    connect(delegate, &ButtonRowDelegate::buttonClicked, this,
        [this](const QModelIndex& index, const QString& key, const QRect& place) {
            // The clicked row becomes current first, so that showRows() finds it and keeps the
            // selection there when the page reloads after the action.
            scheduledList_->setCurrentIndex(index);
            if (key == ScheduledRowKeys::enter)
                enterNext(index.row());
            else if (key == ScheduledRowKeys::skip)
                skipNext(index.row());
            else
                openRowMenu(index.row(), scheduledList_->viewport()->mapToGlobal(place.bottomLeft()), false);
        });
    connect(scheduledList_, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& index) { editSchedule(index.row()); });
    scheduledBox_ = new BoxedList(new ScheduledListHeader, scheduledList_, section);
    column->addWidget(scheduledBox_);
    return section;
}

QWidget* ScheduledView::buildIdeasSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    ideasHeading_ = sectionHeading(section, QStringLiteral("ideasHeading"), 12);
    column->addWidget(ideasHeading_);
    column->addWidget(secondaryLabel(section,
        QStringLiteral(
            "Payees that come on a steady cadence in your register but have no scheduled transaction "
            "yet. This list is worked out on this computer from your own transactions, and shrinks as you "
            "schedule or ignore them."),
        TextStyle::caption));
    ideasNote_ = emptyNote(section, QStringLiteral("ideasNote"));
    column->addWidget(ideasNote_);

    ideasList_ = new FittedListView(section);
    ideasList_->setObjectName(QStringLiteral("ideasList"));
    ideasList_->setAccessibleName(QStringLiteral("Repeating transactions you could schedule"));
    ideasList_->setModel(ideasModel_);
    auto* delegate = new IdeasListDelegate(ideasList_, *ideasModel_);
    ideasList_->setItemDelegate(delegate);
    ideasList_->installEventFilter(this);
    ideasList_->viewport()->installEventFilter(this);
    // Every key besides showKey and addKey counts as Ignore, so a further button on these rows
    // needs a branch of its own here.
    connect(delegate, &ButtonRowDelegate::buttonClicked, this,
        [this](const QModelIndex& index, const QString& key, const QRect&) {
            if (key == IdeasListDelegate::showKey)
                showIdeaTransaction(index.row());
            else if (key == IdeasListDelegate::addKey)
                addIdeaSchedule(index.row());
            else
                ignoreIdea(index.row());
        });
    ideasBox_ = new BoxedList(nullptr, ideasList_, section);
    column->addWidget(ideasBox_);
    ideasReadingBar_ = new ReadingBar(section);
    ideasReadingBar_->hide();
    column->addWidget(ideasReadingBar_);
    return section;
}

// Reads everything afresh rather than patching single rows, so it can be called at any time after
// the sections are built.
void ScheduledView::load()
{
    items_ = schedules(store_);
    // The source is asked only when insights are on and a source was given. Otherwise the result
    // is an empty list, not a missing one: an empty list clears ideas_ and counts as read, while a
    // missing one leaves ideas_ alone and sets ideasReading_.
    const bool insightsOn = AppSettings::smartInsights();
    const std::optional<QList<Insight>> found
        = insightsOn && ideaSource_ ? ideaSource_(store_) : std::optional(QList<Insight>());
    // While a big book's insights are read beside the window the ideas keep what they showed.
    ideasReading_ = !found;
    if (found) {
        // The order of the source is kept, and the idea actions use a row number as an index into
        // this list. Of three insights with one recurring, one entry remains and the heading ends
        // in (1).
        ideas_.clear();
        for (const Insight& insight : *found) {
            if (insight.kind == InsightKind::recurring)
                ideas_.append(insight);
        }
    }
    showRows();
    showIdeas(insightsOn);
}

void ScheduledView::showRows()
{
    // Read before setLines() replaces the rows, since the list may lose its current index then.
    // Further down the number is cut to the last row: with row 4 current out of five and one
    // series deleted, min(4, 3) selects row 3. With -1 nothing is selected.
    const int current = currentRow(scheduledList_);
    scheduledModel_->setLines(scheduledLines(store_, items_, DateUtil::today(), weekdayNames()));
    scheduledHeading_->setText(QStringLiteral("Your scheduled transactions (%1)").arg(items_.size()));
    const bool any = !items_.isEmpty();
    scheduledEmpty_->setVisible(!any);
    scheduledBox_->setVisible(any);
    // The keyboard stays on the same line after an Enter or a Skip.
    if (any && current >= 0)
        scheduledList_->setCurrentIndex(
            scheduledModel_->index(std::min(current, scheduledModel_->rowCount() - 1)));
}

void ScheduledView::showIdeas(bool insightsOn)
{
    ideasModel_->setIdeas(ideas_);
    ideasHeading_->setText(
        QStringLiteral("Repeating transactions you could schedule (%1)").arg(ideas_.size()));
    // With insights off, load() has emptied ideas_ and cleared ideasReading_, so this note is what
    // the section shows.
    if (!insightsOn) {
        ideasNote_->setText(
            QStringLiteral("Insights are turned off. Turn them on in Settings ▸ General ▸ Smart "
                           "Features to see repeating payments here."));
    } else {
        ideasNote_->setText(QStringLiteral("Nothing to suggest right now."));
    }
    // Before the first reading is in there is nothing to say yet, not even that nothing was found.
    const bool unknown = ideasReading_ && ideas_.isEmpty();
    // Exactly one of the three is visible. No ideas during a reading gives the bar, no ideas
    // otherwise gives the note, and any ideas give the list, even while a newer reading is still
    // under way.
    ideasReadingBar_->setVisible(unknown);
    ideasNote_->setVisible(ideas_.isEmpty() && !unknown);
    ideasBox_->setVisible(!ideas_.isEmpty());
}

// Returns a copy, so an action can go on using the line after the store has changed and load() has
// replaced the model's rows. With three rows, -1 and 3 both give nothing.
std::optional<ScheduledLine> ScheduledView::lineAt(int row) const
{
    if (row < 0 || row >= scheduledModel_->rowCount())
        return std::nullopt;
    return scheduledModel_->line(row);
}

// Does nothing when the row is out of range or the series has no next occurrence to refer to. The
// row itself is redrawn by load(), not here.
void ScheduledView::enterNext(int row)
{
    if (const std::optional<ScheduledLine> line = lineAt(row); line && line->row.nextRef())
        payOccurrence(store_, *line->row.nextRef());
}

// Has the same conditions as enterNext(), but passes the occurrence over instead of paying it.
void ScheduledView::skipNext(int row)
{
    if (const std::optional<ScheduledLine> line = lineAt(row); line && line->row.nextRef())
        skipOccurrence(store_, *line->row.nextRef());
}

void ScheduledView::editSchedule(int row)
{
    const std::optional<ScheduledLine> line = lineAt(row);
    if (!line)
        return;
    // The target is a copy of the series, so the sheet keeps to it even if the rows move while it
    // is open. It must be set before setItem(), because buildRuleSheet() reads it.
    editTarget_ = line->row.item;
    ruleSheet_->setItem(QVariant::fromValue(line->row.item.id));
}

// Needs a handler from the owner of the page; without one the call has no effect.
void ScheduledView::showInAccount(int row)
{
    if (const std::optional<ScheduledLine> line = lineAt(row); line && onOpen_)
        onOpen_(SidebarItem::accountOf(line->row.item.accountID));
}

// Only asks; the deletion happens in the callback given to the dialog. While one confirmation is
// open a further request is dropped, and the guarded pointer becomes null by itself when the
// dialog is destroyed.
void ScheduledView::confirmDelete(int row)
{
    const std::optional<ScheduledLine> line = lineAt(row);
    if (!line || deleting_)
        return;
    // The id is captured instead of the row, so the series that was asked about is the one
    // deleted, even if a reload moves the rows before the answer.
    deleting_ = confirmDestructive(this, QStringLiteral("Delete this scheduled transaction?"),
        QStringLiteral("Transactions you already entered stay. Only the repeating schedule is removed."),
        QStringLiteral("Delete Schedule"), [this, id = line->row.item.id] { deleteSchedule(store_, id); });
}

// Called by the sheet's holder to make the content. The callback carries the id alone and hands
// the result of the update to sheetOutcome(), whose answer goes back to the sheet.
QWidget* ScheduledView::buildRuleSheet()
{
    if (!editTarget_)
        return nullptr;
    const ScheduledItem series = *editTarget_;
    // A series without a payee would leave the sheet untitled.
    const QString title = series.payee.isEmpty() ? QStringLiteral("Scheduled transaction") : series.payee;
    return new ScheduleSheet(
        title, series.rule, weekdayNames(), [this, id = series.id](const ScheduleRule& rule) {
            return sheetOutcome(store_, updateScheduleRule(store_, id, rule));
        });
}

// An idea without transactions has nothing to point at, so it is turned away together with a row
// out of range.
void ScheduledView::showIdeaTransaction(int row)
{
    if (row < 0 || row >= ideas_.size() || ideas_.at(row).txnIDs.isEmpty())
        return;
    const Insight& idea = ideas_.at(row);
    // The highlight and the return account are stored before onOpen_ runs, so they are in place
    // when the account is opened. The new id on each request sets it apart from an earlier one for
    // the same transaction.
    store_.setHighlightRequest(HighlightRequest {idea.accountID, idea.txnIDs.first(), QUuid::createUuid()});
    store_.setScheduledReturnAccount(idea.accountID);
    if (onOpen_)
        onOpen_(SidebarItem::accountOf(idea.accountID));
}

void ScheduledView::addIdeaSchedule(int row)
{
    if (row < 0 || row >= ideas_.size())
        return;
    // Copied out of ideas_ because a reload may clear that list while the sheet is open.
    ideaTarget_ = ideas_.at(row);
    ideaSheet_->setItem(ideaTarget_->id);
}

// Takes nothing out of ideas_ itself. The idea leaves the list when a later load() gets insights
// without it.
void ScheduledView::ignoreIdea(int row)
{
    if (row >= 0 && row < ideas_.size())
        dismissInsight(store_, ideas_.at(row).id);
}

QWidget* ScheduledView::buildIdeaSheet()
{
    if (!ideaTarget_)
        return nullptr;
    const Insight idea = *ideaTarget_;
    // The engine always suggests both; a blank template of the idea's payee is the safe stand-in.
    TxnDraft draft = idea.suggestedDraft.value_or(blankDraft(idea.accountID));
    // The blank draft is given only the account, so the payee is filled in from the idea.
    if (!idea.suggestedDraft)
        draft.payee = idea.payee;
    const ScheduleRule rule = idea.suggestedRule.value_or(ScheduleRule());
    // The draft is captured by value, so saving does not depend on ideaTarget_. The schedule is
    // added with the rule as edited in the sheet, not with the suggested one.
    auto* sheet = new ScheduleSheet(
        idea.payee, rule, weekdayNames(), [this, draft, payee = idea.payee](const ScheduleRule& edited) {
            // The status message appears only after a schedule was really added; the outcome is
            // reported to the sheet either way.
            const bool added = addSchedule(store_, draft, edited);
            if (added)
                store_.setStatusMessage(
                    QStringLiteral("“") + payee + QStringLiteral("” is now a scheduled transaction."));
            return sheetOutcome(store_, added);
        });
    sheet->showAmount(Money::formatWithSymbol(draft.amountCents));
    return sheet;
}

// withEntering adds Enter and Skip for the right click and the menu key. Each action checks its
// row again when chosen, because the rows may have changed while the menu was open.
void ScheduledView::openRowMenu(int row, const QPoint& globalPos, bool withEntering)
{
    const std::optional<ScheduledLine> line = lineAt(row);
    if (!line)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("scheduledRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (withEntering) {
        // Enter and Skip stay in the menu for a series without a next occurrence, but greyed out.
        const bool due = line->row.next.has_value();
        menu->addAction(QStringLiteral("Enter"), this, [this, row] { enterNext(row); })->setEnabled(due);
        menu->addAction(QStringLiteral("Skip"), this, [this, row] { skipNext(row); })->setEnabled(due);
        menu->addSeparator();
    }
    menu->addAction(QStringLiteral("Edit Schedule…"), this, [this, row] { editSchedule(row); });
    menu->addAction(QStringLiteral("Show in Account"), this, [this, row] { showInAccount(row); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Delete Schedule…"), this, [this, row] { confirmDelete(row); });
    // popup() returns at once and the menu deletes itself on closing, so it is kept in a guarded
    // pointer that then turns null.
    rowMenu_ = menu;
    menu->popup(globalPos);
}

void ScheduledView::openIdeaMenu(int row, const QPoint& globalPos)
{
    if (row < 0 || row >= ideas_.size())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Left out rather than greyed when the idea has no transactions, since showIdeaTransaction()
    // would do nothing.
    if (!ideas_.at(row).txnIDs.isEmpty())
        menu->addAction(QStringLiteral("Show Transaction"), this, [this, row] { showIdeaTransaction(row); });
    menu->addAction(QStringLiteral("Add Schedule…"), this, [this, row] { addIdeaSchedule(row); });
    menu->addAction(QStringLiteral("Ignore"), this, [this, row] { ignoreIdea(row); });
    rowMenu_ = menu;
    menu->popup(globalPos);
}

// The lists' keyboard: Return opens the row (its rule, or an idea's schedule sheet), Delete asks
// to delete a series, and the menu key or a right click offers every action of the row.
FittedListView* ScheduledView::listOf(QObject* watched) const
{
    // The null check matters while the page is being built: events of the first list can arrive
    // before the second list exists.
    for (FittedListView* list : {scheduledList_, ideasList_}) {
        if (list && (watched == list || watched == list->viewport()))
            return list;
    }
    return nullptr;
}

// Returning true ends the handling of an event here, so the list does not act on it as well.
// Whatever is not dealt with goes on to the base class.
bool ScheduledView::eventFilter(QObject* watched, QEvent* event)
{
    FittedListView* list = listOf(watched);
    if (!list)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        // Key_Return is the main key and Key_Enter the one on the number pad; both open the row.
        // Without a current row the key passes through to the list.
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = currentRow(list);
        if (row >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            list == scheduledList_ ? editSchedule(row) : addIdeaSchedule(row);
            return true;
        }
        // Delete and Backspace apply to the scheduled list only. In the ideas list they fall
        // through to the usual handling.
        if (row >= 0 && list == scheduledList_ && (key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
            confirmDelete(row);
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // Goes by the global position, because the event may have come to the list or to its
        // viewport, and the two have different local coordinates.
        QModelIndex index = list->indexAt(list->viewport()->mapFromGlobal(menuEvent->globalPos()));
        if (menuEvent->reason() == QContextMenuEvent::Keyboard || !index.isValid())
            index = list->currentIndex();
        // There is neither a row under the pointer nor a current one, so the event is used up
        // without a menu.
        if (!index.isValid())
            return true;
        list->setCurrentIndex(index);
        // From the keyboard the menu hangs from the lower left corner of the row, as the pointer
        // may be anywhere; with the mouse it opens where the click was.
        const QPoint at = menuEvent->reason() == QContextMenuEvent::Keyboard
            ? list->viewport()->mapToGlobal(list->visualRect(index).bottomLeft())
            : menuEvent->globalPos();
        list == scheduledList_ ? openRowMenu(index.row(), at, true) : openIdeaMenu(index.row(), at);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vesmor
