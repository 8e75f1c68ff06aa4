#include "register/RegisterView.h"

#include "core/MoneyTotal.h"

#include "editor/InlineEditor.h"
#include "editor/TxnDraft.h"
#include "register/MassEditSheet.h"
#include "register/RegisterCommands.h"
#include "register/RegisterFilterBar.h"
#include "register/RegisterFooter.h"
#include "register/RegisterHeader.h"
#include "register/RegisterLoading.h"
#include "register/RegisterModel.h"
#include "register/RegisterQueries.h"
#include "register/RegisterRefresh.h"
#include "register/RegisterScheduling.h"
#include "register/RegisterShortcuts.h"
#include "register/RegisterTable.h"
#include "register/RegisterTexts.h"
#include "schedule/ScheduleSheet.h"
#include "schedule/ScheduledList.h"
#include "store/AppStore.h"
#include "themes/ChromeSignals.h"
#include "widgets/BarButton.h"
#include "widgets/DialogMove.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vesmor {

namespace {

constexpr int loadPause = 200;
// The first step of a whole new load reads more rows than any screen shows, so that the top of
// the list can show at once; each later step about ten milliseconds' worth, so that the window
// keeps answering while a list of a hundred thousand rows is read. How many rows that is depends
// on the machine and on the book, so each step's rows follow from how long the last one took.
constexpr qsizetype firstStepRows = 500;
constexpr qint64 stepTargetNs = 10'000'000;
constexpr qsizetype leastStepRows = 250;
constexpr qsizetype mostStepRows = 20000;

qsizetype nextStepRows(qsizetype rows, qint64 tookNs)
{
    // Growing at most twice over per step keeps one slow step (a page the disk had to give)
    // from setting off a step far too long.
    const qint64 fitted = tookNs > 0 ? qint64(double(rows) * stepTargetNs / double(tookNs)) : 2 * rows;
    return std::clamp<qsizetype>(std::min<qint64>(fitted, 2 * rows), leastStepRows, mostStepRows);
}
constexpr int highlightScrollDelay = 150;

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    QPalette colors = line->palette();
    QColor rule = colors.color(QPalette::WindowText);
    rule.setAlphaF(0.14f);
    colors.setColor(QPalette::WindowText, rule);
    line->setPalette(colors);
    return line;
}

// A running total that stays nothing once it leaves the 64-bit range: a book may hold amounts
// whose sum no 64 bits keep, and a wrapped sum would show a plainly wrong figure.
std::optional<qint64> addedCents(std::optional<qint64> total, qint64 cents)
{
    qint64 sum = 0;
    if (!total || __builtin_add_overflow(*total, cents, &sum))
        return std::nullopt;
    return sum;
}

} // namespace

RegisterView::RegisterView(AppStore& store, std::optional<qint64> accountID, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , model_(new RegisterModel(this))
    , filterBar_(new RegisterFilterBar(!accountID, RegisterFilters::initial(), this))
    , table_(new RegisterTable(*model_, this))
    , footer_(new RegisterFooter(this))
    , commands_(new RegisterCommands(*this))
    , shortcuts_(new RegisterShortcuts(*this))
{
    setObjectName(QStringLiteral("registerView"));
    source_.accountID = accountID;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(filterBar_);
    column->addWidget(divider(this));
    column->addWidget(table_, 1);
    column->addWidget(footer_);

    model_->setSelection(&selection_);
    model_->setGhosts(&ghosts_);
    table_->setColumnLayout(ColumnLayout::registerLayout(accountID));

    loadTimer_.setSingleShot(true);
    loadTimer_.setInterval(loadPause);
    connect(&loadTimer_, &QTimer::timeout, this, [this] { whenFileFree(&RegisterView::load); });
    stepTimer_.setSingleShot(true);
    stepTimer_.setInterval(0);
    connect(&stepTimer_, &QTimer::timeout, this, [this] { whenFileFree(&RegisterView::loadNextStep); });

    connect(&store_, &AppStore::revisionChanged, this, &RegisterView::scheduleLoad);
    connect(&store_, &AppStore::reconcileChanged, this, [this] {
        refreshDrawnState();
        refreshFooter();
        scheduleLoad();
    });
    connect(&store_, &AppStore::accountsChanged, this, [this] {
        refreshDrawnState();
        refreshFooter();
    });
    connect(&store_, &AppStore::attachmentsChanged, this, &RegisterView::refreshDrawnState);
    connect(&store_, &AppStore::highlightRequestChanged, this, [this] {
        if (!isVisible())
            return;
        consumeHighlightRequest();
        // Shown and loaded already: the row is selected now, not after a load that may not come.
        if (!loadedKey_.isEmpty() && !loadTimer_.isActive())
            highlightAfterLoad();
    });
    connect(filterBar_, &RegisterFilterBar::filtersChanged, this, [this] {
        refreshFooter();
        scheduleLoad();
    });
    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (const std::optional<RegisterSort> key = RegisterColumns::sortKey(model_->column(section)))
            sortBy(*key);
    });
    connect(table_, &RegisterTable::rowClicked, this, &RegisterView::rowClicked);
    connect(table_, &RegisterTable::moveRequested, this, &RegisterView::moveSelection);
    connect(table_, &RegisterTable::editRequested, this, &RegisterView::editSelected);
    connect(table_, &RegisterTable::deleteRequested, commands_, &RegisterCommands::requestDelete);
    connect(table_, &RegisterTable::contextMenuAt, this, &RegisterView::showMenu);
    connect(table_, &RegisterTable::menuKeyPressed, this, &RegisterView::showMenuAtCurrentRow);
    connect(table_, &RegisterTable::dragRequested, this, [this](int row) {
        if (model_->kind(row) == RegisterModel::Kind::transaction)
            commands_->startDrag(model_->txn(row));
    });
    connect(table_, &RegisterTable::rowDoubleClicked, this, [this](int row, const QPoint&) {
        const std::optional<qint64> id = model_->id(row);
        if (editTarget_ || !id)
            return;
        const Txn txn = model_->txn(row);
        const std::optional<qint64> before = selection_.current();
        selection_.selectAlone(*id);
        afterSelectionChange(before);
        openRow(txn, model_->kind(row) == RegisterModel::Kind::splitLine);
    });
    connect(footer_->edit(), &QAbstractButton::clicked, this, &RegisterView::editSelected);
    connect(footer_->split(), &QAbstractButton::clicked, this, &RegisterView::splitSelected);
    connect(footer_->reconcile(), &QAbstractButton::clicked, this, [this] {
        if (reconcileAvailable())
            onReconcile_();
    });
    connect(footer_->newTransaction(), &QAbstractButton::clicked, this, &RegisterView::newTransaction);
    connect(footer_->schedule(), &QAbstractButton::clicked, this, &RegisterView::scheduleSelected);
    connect(footer_->paid(), &QAbstractButton::clicked, this, [this] { payGhost(&payOccurrence); });
    connect(footer_->print(), &QAbstractButton::clicked, commands_, &RegisterCommands::printRegister);
    connect(footer_->remove(), &QAbstractButton::clicked, commands_, &RegisterCommands::requestDelete);
    connect(&store_, &AppStore::copiedDraftChanged, this, &RegisterView::refreshFooter);
    connect(&ChromeSignals::instance(), &ChromeSignals::newTransactionRequested, this, [this](QWidget* page) {
        // Only the register of the page that asks, and only when no edit is open there.
        if (page && (page == this || page->isAncestorOf(this)) && !editTarget_)
            newTransaction();
    });
    connect(
        &ChromeSignals::instance(), &ChromeSignals::appDoubleClick, this, &RegisterView::answerDoubleClick);

    // The editor is a child of the list's viewport laid over its row: it follows the row
    // whenever the rows, their heights, the scrolling or the width change.
    connect(model_, &QAbstractItemModel::layoutChanged, this, &RegisterView::placeEditorSoon);
    connect(model_, &QAbstractItemModel::modelReset, this, &RegisterView::placeEditorSoon);
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this, &RegisterView::placeEditor);
    connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &RegisterView::placeEditor);
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, &RegisterView::placeEditorSoon);
    connect(table_, &RegisterTable::widthsApplied, this, [this] {
        if (editor_)
            editor_->updateColumnWidths();
    });
    table_->viewport()->installEventFilter(this);

    refreshDrawnState();
    refreshCount();
    refreshFooter();
}

RegisterView::~RegisterView() = default;

const RegisterFilters& RegisterView::filters() const
{
    return filterBar_->filters();
}

void RegisterView::setSearch(const QString& search)
{
    source_.search = search;
    scheduleLoad();
}

void RegisterView::setCategoryPath(const QStringList& path)
{
    source_.categoryPath = path;
    scheduleLoad();
}

void RegisterView::setOnReconcile(std::function<void()> action)
{
    onReconcile_ = std::move(action);
    refreshFooter();
}

std::optional<ReconcileSession> RegisterView::reconciling() const
{
    const std::optional<ReconcileSession>& session = store_.reconcile();
    if (!session || !source_.accountID || session->accountID != *source_.accountID)
        return std::nullopt;
    return session;
}

bool RegisterView::reconcileAvailable() const
{
    if (!source_.accountID || !onReconcile_)
        return false;
    const std::optional<Account> account = store_.account(*source_.accountID);
    return account && !AccountKinds::isValuation(account->kind);
}

RegisterSource RegisterView::source() const
{
    RegisterSource source = source_;
    source.reconciling = reconciling();
    return source;
}

void RegisterView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    shortcuts_->install();
    consumeHighlightRequest();
    scheduleLoad();
}

void RegisterView::hideEvent(QHideEvent* event)
{
    shortcuts_->remove();
    QWidget::hideEvent(event);
}

void RegisterView::consumeHighlightRequest()
{
    const std::optional<HighlightRequest>& request = store_.highlightRequest();
    if (!request || !source_.accountID || request->accountID != *source_.accountID)
        return;
    pendingHighlight_ = request->txnID;
    store_.setHighlightRequest(std::nullopt);
}

void RegisterView::scheduleLoad()
{
    // A hidden register loads when it is shown again.
    if (!isVisible())
        return;
    const QString key = registerLoadKey(source(), store_.revision(), filters());
    if (key == loadedKey_ && !loadTimer_.isActive() && !loading_)
        return;
    if (key == pendingKey_ && (loadTimer_.isActive() || loading_))
        return;
    // A newer key cancels the wait of the older one, and a load of it under way: bursts of
    // changes load once.
    pendingKey_ = key;
    stepTimer_.stop();
    loading_.reset();
    // Nothing shown yet: there is no burst of changes to wait for.
    loadTimer_.start(loadedKey_.isEmpty() && model_->ids().isEmpty() ? 0 : loadPause);
}

void RegisterView::whenFileFree(void (RegisterView::*step)())
{
    // A load that comes due while a Save or a tick is still being written waits for it instead of
    // holding the window; only one waits, and a newer wait (a burst of changes) or a load made now
    // since leaves it nothing to do.
    if (!store_.committingBeside()) {
        (this->*step)();
        return;
    }
    store_.whenFileFree(this, loadWaits_, [this] {
        if (loadTimer_.isActive() || stepTimer_.isActive())
            return;
        if (loading_)
            loadNextStep();
        else if (!pendingKey_.isEmpty())
            load();
    });
}

void RegisterView::loadNow()
{
    if (loadTimer_.isActive())
        load();
    if (loading_)
        finishLoading();
}

void RegisterView::load()
{
    loadTimer_.stop();
    const RegisterSource source = this->source();
    const QString key = registerLoadKey(source, store_.revision(), filters());
    std::optional<RegisterLoad> patched = patchRegister(
        store_, source, filters(), balances_, RegisterLoad {rows_, showBalance_, ghosts_, basis_});
    if (patched) {
        showLoad(std::move(*patched), key);
        return;
    }
    loading_ = std::make_unique<RegisterLoading>(store_, source, filters(), balances_);
    // The key of a load under way stays pending: a newer one drops the load.
    pendingKey_ = key;
    if (loading_->step(firstStepRows)) {
        finishLoading();
        return;
    }
    showTopSoFar();
    stepTimer_.start();
}

void RegisterView::loadNextStep()
{
    if (!loading_)
        return;
    QElapsedTimer took;
    took.start();
    if (loading_->step(stepRows_)) {
        finishLoading();
        return;
    }
    stepRows_ = nextStepRows(stepRows_, took.nsecsElapsed());
    stepTimer_.start();
}

void RegisterView::finishLoading()
{
    stepTimer_.stop();
    const std::unique_ptr<RegisterLoading> loading = std::move(loading_);
    const QString key = pendingKey_;
    showLoad(loading->take(balances_), key);
}

// Newest first, the rows read so far are the top of the list; other orders wait for the whole.
// Their balances and the count wait too: the count is known once the last row is read.
void RegisterView::showTopSoFar()
{
    if (sortKey_ != RegisterSort::date || ascending_ || !loading_->showsItsTopSoFar())
        return;
    RegisterLoad top = loading_->readSoFar();
    rows_ = std::move(top.rows);
    ghosts_ = std::move(top.ghosts);
    showBalance_ = top.showBalance;
    basis_.reset();
    model_->setRows(rows_, registerOrder(rows_, sortKey_, ascending_), {}, showBalance_, allAccounts());
    filterBar_->setCountText(QString());
    refreshDrawnState();
}

void RegisterView::showLoad(RegisterLoad result, const QString& key)
{
    rows_ = std::move(result.rows);
    ghosts_ = std::move(result.ghosts);
    showBalance_ = result.showBalance;
    basis_ = std::move(result.basis);
    storedRowCount_ = 0;
    storedTotal_ = 0;
    for (qsizetype row = 0; row < rows_.size(); ++row) {
        if (rows_.id(row) >= 1) {
            ++storedRowCount_;
            storedTotal_ = addedCents(storedTotal_, rows_.amountCents(row));
        }
    }
    model_->setRows(
        rows_, registerOrder(rows_, sortKey_, ascending_), balances_.byID, showBalance_, allAccounts());
    loadedKey_ = key;
    pendingKey_.clear();
    ++loadCount_;

    selection_.keepShown(model_->ids());
    loadSplits();
    highlightAfterLoad();
    refreshDrawnState();
    refreshCount();
    refreshFooter();
    Q_EMIT loaded();
}

void RegisterView::resort()
{
    model_->setOrder(registerOrder(rows_, sortKey_, ascending_));
    refreshDrawnState();
}

void RegisterView::sortBy(RegisterSort key)
{
    if (key == sortKey_) {
        ascending_ = !ascending_;
    } else {
        sortKey_ = key;
        // Newest first and largest deposit first; every text from A.
        ascending_ = key != RegisterSort::date && key != RegisterSort::amount;
    }
    table_->registerHeader()->setSort(sortKey_, ascending_);
    resort();
}

void RegisterView::highlightAfterLoad()
{
    if (!pendingHighlight_)
        return;
    const qint64 id = *std::exchange(pendingHighlight_, std::nullopt);
    // A transaction the filters hide is dropped without a selection.
    if (model_->position(id) < 0)
        return;
    const std::optional<qint64> before = selection_.current();
    selection_.selectAlone(id);
    afterSelectionChange(before);
    QTimer::singleShot(
        highlightScrollDelay, this, [this, id] { table_->revealRow(model_->rowOf(id), true); });
}

std::optional<Txn> RegisterView::selectedTxn() const
{
    const std::optional<qint64> current = selection_.current();
    if (!current)
        return std::nullopt;
    const qsizetype position = model_->position(*current);
    if (position < 0)
        return std::nullopt;
    return rows_.txn(model_->order().at(position));
}

void RegisterView::setCurrent(std::optional<qint64> id)
{
    const std::optional<qint64> before = selection_.current();
    selection_.setCurrent(id);
    afterSelectionChange(before);
}

void RegisterView::afterSelectionChange(std::optional<qint64> before)
{
    const std::optional<qint64> current = selection_.current();
    if (current != before) {
        loadSplits();
        // The split lines show only once the selection has rested on the row for longer than a
        // double click takes, so that opening the row does not first unfold it.
        QTimer::singleShot(QApplication::doubleClickInterval() + 100, this, [this, current] {
            if (selection_.current() != current)
                return;
            shownSplitID_ = selectedSplits_.isEmpty() ? std::nullopt : current;
            refreshDrawnState();
        });
    }
    refreshDrawnState();
    refreshCount();
    refreshFooter();
    Q_EMIT selectionChanged();
}

void RegisterView::loadSplits()
{
    selectedSplits_.clear();
    if (const std::optional<Txn> txn = selectedTxn(); txn && txn->splitCount > 0)
        selectedSplits_ = splitLines(store_, txn->id);
    if (shownSplitID_ && shownSplitID_ != selection_.current())
        shownSplitID_.reset();
}

void RegisterView::refreshDrawnState()
{
    const std::optional<Account> account
        = source_.accountID ? store_.account(*source_.accountID) : std::nullopt;
    model_->setAmountTitles(
        RegisterTexts::amountTitles(account ? std::optional(account->kind) : std::nullopt));
    model_->setAttachments(store_.attachedTxnIDs(), store_.attachedScheduleIDs());
    if (const bool reconcilingNow = reconciling().has_value(); reconcilingNow != model_->reconciling()) {
        model_->setReconciling(reconcilingNow);
        // The Clr boxes are what a reconciliation ticks: a narrow register shows them meanwhile.
        table_->applyColumnWidths();
    }
    model_->setFutureBreak(futureBreakAfter(rows_, model_->order(), sortKey_, DateUtil::todayISO()));
    const bool splitsShown = shownSplitID_ && selection_.selected().size() <= 1;
    model_->setSplitLines(
        splitsShown ? shownSplitID_ : std::nullopt, splitsShown ? selectedSplits_ : QList<SplitLine>());
    table_->viewport()->update();
    table_->horizontalHeader()->viewport()->update();
}

QString RegisterView::countText() const
{
    const QSet<qint64>& selected = selection_.selected();
    if (selected.size() < 2) {
        if (const std::optional<Txn> txn = selectedTxn())
            return RegisterTexts::countText(storedRowCount_, txn->amountCents, 1);
        return RegisterTexts::countText(storedRowCount_, storedTotal_);
    }
    std::optional<qint64> sum = 0;
    for (qsizetype row = 0; row < rows_.size(); ++row) {
        if (selected.contains(rows_.id(row)))
            sum = addedCents(sum, rows_.amountCents(row));
    }
    return RegisterTexts::countText(storedRowCount_, sum, int(selected.size()));
}

void RegisterView::refreshCount()
{
    filterBar_->setCountText(countText(), RegisterTexts::itemCount(storedRowCount_));
}

void RegisterView::refreshFooter()
{
    const std::optional<Txn> current = selectedTxn();
    const bool editing = editTarget_.has_value();
    const bool single = selection_.selected().size() <= 1;
    const bool several = selection_.storedCount() >= 2;
    footer_->edit()->setEnabled(current && !editing && (canEdit() || several));
    footer_->split()->setEnabled(current && current->id >= 1 && single && !editing && canEdit());
    footer_->reconcile()->setEnabled(reconcileAvailable());
    footer_->newTransaction()->setEnabled(canEdit());
    footer_->schedule()->setEnabled(!editing && canSchedule());
    footer_->paid()->setEnabled(!editing && currentOccurrence().has_value());
    footer_->print()->setEnabled(!model_->ids().isEmpty());
    footer_->remove()->setEnabled(current && !editing);

    const bool showTotal = selection_.selected().size() >= 2;
    int count = 0;
    // Summed wide: a selection of rows whose sum is past what amounts hold reads "Too large".
    MoneyTotal total;
    if (showTotal) {
        const QSet<qint64>& selected = selection_.selected();
        for (qsizetype row = 0; row < rows_.size(); ++row) {
            const qint64 id = rows_.id(row);
            if (id >= 1 && selected.contains(id)) {
                ++count;
                total += rows_.amountCents(row);
            }
        }
    }
    footer_->showSelectionTotal(showTotal, count, total.value());
}

void RegisterView::rowClicked(int row, Qt::KeyboardModifiers modifiers, const QPoint& point)
{
    // A click on any row while editing saves the edit; one that cannot be saved stays open.
    if (editor_)
        editor_->save();
    table_->setFocus(Qt::MouseFocusReason);
    const std::optional<qint64> id = model_->id(row);
    if (!id || model_->kind(row) != RegisterModel::Kind::transaction)
        return;
    const int section = table_->columnAt(point.x());
    if (section >= 0 && model_->column(section) == RegisterColumn::clr && reconciling() && *id >= 1) {
        toggleCleared(model_->txn(row));
        return;
    }
    const std::optional<qint64> before = selection_.current();
    selection_.click(model_->ids(), model_->position(*id), modifiers.testFlag(Qt::ShiftModifier),
        modifiers.testFlag(Qt::ControlModifier));
    afterSelectionChange(before);
}

void RegisterView::moveSelection(int delta, bool shift)
{
    const std::optional<qint64> before = selection_.current();
    const qsizetype position = selection_.move(model_->ids(), delta, shift);
    if (position < 0)
        return;
    afterSelectionChange(before);
    table_->revealRow(model_->rowOf(model_->ids().at(position)), false);
}

void RegisterView::toggleCleared(const Txn& txn)
{
    // A reconciled row keeps its mark; the change is still announced, as every tick is.
    toggleClearedBeside(store_, txn.id);
}

QList<Txn> RegisterView::shownRows() const
{
    QList<Txn> rows;
    rows.reserve(model_->order().size());
    for (qsizetype position : model_->order())
        rows << rows_.txn(position);
    return rows;
}

std::optional<Txn> RegisterView::shownRow(qint64 id) const
{
    const qsizetype position = model_->position(id);
    if (position < 0)
        return std::nullopt;
    return rows_.txn(model_->order().at(position));
}

void RegisterView::answerDoubleClick(QWidget* window, const QPoint& point)
{
    // A double click anywhere in the program is announced; this register answers only one in
    // its own list, in its own window.
    if (editTarget_ || !window || window != this->window() || !isVisible())
        return;
    QWidget* list = table_->viewport();
    const QPoint inList = list->mapFrom(window, point);
    if (!list->rect().contains(inList))
        return;
    const int row = table_->rowAtPoint(inList);
    std::optional<qint64> id = row >= 0 ? model_->id(row) : std::nullopt;
    if (!id)
        id = selection_.current();
    if (!id)
        return;
    const std::optional<Txn> txn = shownRow(*id);
    if (!txn)
        return;
    const std::optional<qint64> before = selection_.current();
    selection_.selectAlone(*id);
    afterSelectionChange(before);
    table_->setFocus(Qt::MouseFocusReason);
    openRow(*txn, row >= 0 && model_->kind(row) == RegisterModel::Kind::splitLine);
}

void RegisterView::showMenu(int row, const QPoint& globalPoint)
{
    // The row under the pointer becomes current first: outside the selection it is selected
    // alone, inside a selection of several only the current row moves.
    if (row >= 0) {
        if (const std::optional<qint64> id = model_->id(row))
            setCurrent(*id);
    }
    commands_->menu(this)->popup(globalPoint);
}

void RegisterView::showMenuAtCurrentRow()
{
    const std::optional<qint64> current = selection_.current();
    const int row = current ? model_->rowOf(*current) : -1;
    QPoint at = table_->viewport()->rect().topLeft();
    if (row >= 0) {
        table_->revealRow(row, false);
        const QRect cell = table_->visualRect(model_->index(row, 1));
        at = QPoint(cell.left(), cell.bottom());
    }
    showMenu(-1, table_->viewport()->mapToGlobal(at));
}

void RegisterView::selectAll()
{
    // All means the whole list, not the top of one still being read.
    if (loading_)
        finishLoading();
    const std::optional<qint64> before = selection_.current();
    selection_.selectAll(model_->ids());
    afterSelectionChange(before);
}

void RegisterView::selectRows(const QList<qint64>& ids)
{
    const std::optional<qint64> before = selection_.current();
    selection_.selectRows(ids);
    afterSelectionChange(before);
}

void RegisterView::selectAfterDeleting(const QSet<qint64>& ids)
{
    const std::optional<qint64> before = selection_.current();
    selection_.afterDeleting(model_->ids(), ids);
    afterSelectionChange(before);
}

void RegisterView::reveal(qint64 id, bool centre)
{
    table_->revealRow(model_->rowOf(id), centre);
}

InlineEditor* RegisterView::editor() const
{
    return editor_;
}

bool RegisterView::canEdit() const
{
    return store_.db() != nullptr;
}

InlineEditor* RegisterView::makeEditor(const EditTarget& target)
{
    InlineEditor::Options options;
    options.startSplit = target.startSplit;
    options.showAccount = allAccounts();
    options.showBalance = showBalance_;
    options.columnWidth = [table = table_](const QString& key) { return table->shownWidth(key); };
    auto* editor = new InlineEditor(store_, target.draft, options, table_->viewport());
    editor->setObjectName(QStringLiteral("registerEditor"));
    connect(editor, &InlineEditor::saved, this, &RegisterView::closeEditor);
    connect(editor, &InlineEditor::cancelled, this, &RegisterView::closeEditor);
    connect(editor, &InlineEditor::keepInViewRequested, this, [this] {
        // An existing transaction's editor comes to the middle of the list; a new one stays put.
        if (editTarget_ && editTarget_->draft.id)
            table_->revealRow(model_->editorRow(), true);
    });
    editor->installEventFilter(this);
    return editor;
}

bool RegisterView::openEditor(const EditTarget& target)
{
    if (!canEdit())
        return false;
    // The open edit is saved first. One that cannot be saved keeps what was typed and says why
    // in its own row, and the new edit is refused rather than dropping it.
    if (editor_) {
        editor_->saveNow();
        if (editor_)
            return false;
    }
    editTarget_ = target;
    model_->setEditor(RegisterModel::EditorSlot {target.id, target.draft.id, target.insertBeforeID});
    editor_ = makeEditor(target);
    table_->setEditing(true);
    placeEditor();
    editor_->show();
    table_->revealRow(model_->editorRow(), false);
    refreshFooter();
    return true;
}

void RegisterView::closeEditor()
{
    if (!editor_)
        return;
    InlineEditor* editor = editor_;
    editor_ = nullptr;
    editor->hide();
    editor->deleteLater();
    editTarget_.reset();
    model_->setEditor(std::nullopt);
    table_->setEditing(false);
    // Typing in the far cells scrolled the list sideways; the rows read from their start again.
    table_->horizontalScrollBar()->setValue(0);
    table_->setFocus(Qt::OtherFocusReason);
    refreshFooter();
}

void RegisterView::placeEditorSoon()
{
    // After the list has laid its rows out again.
    QTimer::singleShot(0, this, &RegisterView::placeEditor);
}

void RegisterView::placeEditor()
{
    if (!editor_ || placingEditor_)
        return;
    const int row = model_->editorRow();
    if (row < 0) {
        editor_->hide();
        return;
    }
    placingEditor_ = true;
    const int offset = table_->horizontalScrollBar()->value();
    editor_->setHorizontalOffset(offset);
    editor_->setVisibleRight(offset + table_->viewport()->width());
    editor_->setListHeight(table_->viewport()->height());
    const int height = editor_->sizeHint().height();
    table_->setEditorHeight(height);
    const int width = std::max(table_->horizontalHeader()->length(), table_->viewport()->width() + offset);
    editor_->setGeometry(-offset, table_->rowViewportPosition(row), width, height);
    editor_->show();
    placingEditor_ = false;
}

bool RegisterView::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == editor_ && event->type() == QEvent::LayoutRequest)
        || (watched == table_->viewport() && event->type() == QEvent::Resize))
        placeEditorSoon();
    return QWidget::eventFilter(watched, event);
}

bool RegisterView::newTransaction()
{
    std::optional<qint64> account = source_.accountID;
    const std::optional<Txn> current = selectedTxn();
    if (!account && current)
        account = current->accountID;
    if (!account) {
        const QList<Account>& accounts = store_.accounts();
        for (const Account& candidate : accounts) {
            if (AccountKinds::group(candidate.kind) == AccountGroup::banking) {
                account = candidate.id;
                break;
            }
        }
        if (!account && !accounts.isEmpty())
            account = accounts.first().id;
    }
    if (!account)
        return false;
    EditTarget target;
    target.draft = blankDraft(*account);
    // Above the current stored row; an occurrence is never the place.
    if (current && current->id >= 1)
        target.insertBeforeID = current->id;
    return openEditor(target);
}

void RegisterView::editSelected()
{
    if (editTarget_)
        return;
    if (selection_.storedCount() >= 2) {
        QList<Txn> rows;
        const QSet<qint64>& selected = selection_.selected();
        for (const Txn& row : shownRows()) {
            if (row.id >= 1 && selected.contains(row.id))
                rows << row;
        }
        showMassEdit(rows);
        return;
    }
    if (const std::optional<Txn> current = selectedTxn())
        openRow(*current);
}

void RegisterView::openRow(const Txn& row, bool startSplit)
{
    if (row.id < 0) {
        setCurrent(row.id);
        scheduleSelected();
        return;
    }
    // The editor starts from what the file holds for the row, which a Save or a tick still on its
    // way to the disk may yet change: it opens once that is in, instead of holding the window.
    store_.whenFileFree(this, editorWaits_, [this, row, startSplit] {
        EditTarget target;
        target.draft = draftFor(store_, row);
        target.startSplit = startSplit;
        openEditor(target);
    });
}

bool RegisterView::pasteTransaction()
{
    const std::shared_ptr<const TxnDraft> copied = store_.copiedDraft();
    if (!copied)
        return false;
    EditTarget target;
    target.draft = *copied;
    target.draft.id.reset();
    target.draft.date = DateUtil::now();
    target.draft.checkNo.clear();
    target.draft.cleared.clear();
    target.draft.attachment.reset();
    target.draft.removeAttachment = false;
    target.draft.attachmentFromSchedule.reset();
    if (source_.accountID)
        target.draft.accountID = *source_.accountID;
    else if (const std::optional<Txn> current = selectedTxn())
        target.draft.accountID = current->accountID;
    return openEditor(target);
}

void RegisterView::duplicateCurrent()
{
    const std::optional<Txn> current = selectedTxn();
    if (!current || current->id < 1)
        return;
    EditTarget target;
    target.draft = draftFor(store_, *current);
    target.draft.id.reset();
    target.draft.date = DateUtil::now();
    target.draft.cleared.clear();
    target.draft.checkNo.clear();
    target.insertBeforeID = current->id;
    openEditor(target);
}

void RegisterView::splitSelected()
{
    const std::optional<Txn> current = selectedTxn();
    if (!current || current->id < 1 || selection_.selected().size() > 1 || editTarget_)
        return;
    EditTarget target;
    target.draft = draftFor(store_, *current);
    target.startSplit = true;
    openEditor(target);
}

bool RegisterView::canSchedule() const
{
    const std::optional<Txn> current = selectedTxn();
    return current && (current->id >= 1 || ghosts_.contains(current->id))
        && selection_.selected().size() <= 1;
}

bool RegisterView::scheduleSelected()
{
    if (!canSchedule())
        return false;
    const std::optional<ScheduleTarget> target = scheduleTargetFor(store_, selectedTxn(), ghosts_);
    if (!target)
        return false;
    movableSheet(this, [this, target = *target] {
        return new ScheduleSheet(
            target.title, target.rule, weekdayNames(), [this, target](const ScheduleRule& rule) {
                return sheetOutcome(store_, saveScheduleTarget(store_, target, rule));
            });
    });
    return true;
}

std::optional<GhostRef> RegisterView::currentOccurrence() const
{
    const std::optional<Txn> current = selectedTxn();
    if (!current || current->id >= 0)
        return std::nullopt;
    const auto ghost = ghosts_.constFind(current->id);
    if (ghost == ghosts_.cend())
        return std::nullopt;
    return *ghost;
}

bool RegisterView::payGhost(bool (*operation)(AppStore&, const GhostRef&))
{
    const std::optional<GhostRef> ghost = currentOccurrence();
    if (!ghost || editTarget_)
        return false;
    setCurrent(std::nullopt);
    return operation(store_, *ghost);
}

void RegisterView::deleteCurrentSeries()
{
    const std::optional<GhostRef> ghost = currentOccurrence();
    setCurrent(std::nullopt);
    if (ghost)
        deleteSchedule(store_, ghost->scheduleID);
}

void RegisterView::showMassEdit(const QList<Txn>& rows)
{
    if (rows.size() < 2)
        return;
    movableSheet(this, [this, rows] { return new MassEditSheet(store_, rows); });
}

} // namespace vesmor
