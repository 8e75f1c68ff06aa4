/*
 * Shows one month's spending as a ring chart with legend, breadcrumbs and a transaction list, and
 * lets the user walk the category levels and edit or delete a transaction. drill_ holds the level
 * shown: the ring, the legend rows and the crumbs change it first and then have showLevel() redraw
 * every part from it. fetch() gives drill_ new items at each revision of the store and ends in
 * showLevel() too. The selection and the open editor are kept by transaction id, because the
 * list's rows are replaced on each redraw.
 */
#include "budget/BudgetDrillSheet.h"

#include "budget/BudgetDrillListModel.h"
#include "budget/BudgetPaint.h"
#include "budget/BudgetWidgets.h"
#include "core/Money.h"
#include "editor/InlineEditor.h"
#include "editor/TransactionChanges.h"
#include "register/RegisterQueries.h"
#include "store/AppStore.h"
#include "themes/ThemePaint.h"
#include "themes/ThemedText.h"
#include "widgets/Alerts.h"
#include "widgets/ColorSwatch.h"
#include "widgets/DialogMove.h"
#include "widgets/DonutChart.h"
#include "widgets/DonutLegendRow.h"
#include "widgets/GlyphButton.h"
#include "widgets/Glyphs.h"
#include "widgets/LayoutParts.h"
#include "widgets/Typography.h"
#include "window/ColumnLayout.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// Marks a widget as a legend row and holds its group id. eventFilter() tells legend rows from the
// other objects it watches by whether this property is set.
const char* const groupProperty = "drillGroup";

} // namespace

// The widget pointers have no initial value, so each must be set by the build steps before
// anything reads it. buildHeader() can already use month_ and drill_, which the initialiser list
// has set.
BudgetDrillSheet::BudgetDrillSheet(AppStore& store, const BudgetDrillTarget& target, const BudgetMonth& month,
    const QList<BudgetSection>& sections, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , month_(month)
    , drill_(target, sections)
{
    setObjectName(QStringLiteral("budgetDrillSheet"));
    setMinimumSize(940, 640);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(rowDivider(this));

    auto* crumbs = new QWidget(this);
    crumbRow_ = new QHBoxLayout(crumbs);
    crumbRow_->setContentsMargins(12, 8, 12, 8);
    crumbRow_->setSpacing(6);
    // back_ and count_ are made once here but not put in the row; rebuildCrumbs() places them
    // around the crumbs on each redraw.
    back_ = new GlyphButton(QStringLiteral("chevron.left"), QStringLiteral("Back one level"), this);
    back_->setAccessibleName(QStringLiteral("Back"));
    back_->setAccessibleDescription(QStringLiteral("Returns to the previous level of the breakdown"));
    count_ = new QLabel(this);
    setTextRole(count_, TextRole::secondary);
    column->addWidget(crumbs);
    column->addWidget(buildChartArea());
    column->addWidget(rowDivider(this));
    buildList(column);

    connect(back_, &QToolButton::clicked, this, &BudgetDrillSheet::goBack);
    // The handlers for saving and deleting do not refresh the view themselves; changes in the
    // store come back through this connection.
    connect(&store_, &AppStore::revisionChanged, this, &BudgetDrillSheet::fetch);
    // The first fill has to come last, since it touches the chart, the legend, the crumbs and the
    // list.
    fetch();
}

QWidget* BudgetDrillSheet::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 12, 12, 12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    const BudgetDrillTarget& target = drill_.target();
    // The section's name wins, then the category's; a target with neither is titled "Spending".
    title_
        = new QLabel(target.section.value_or(target.category.value_or(QStringLiteral("Spending"))), header);
    // Names are data, so a name such as "<b>Food</b>" has to appear as typed and not as markup.
    title_->setTextFormat(Qt::PlainText);
    setTextStyle(title_, TextStyle::title2);
    auto* subtitle = new QLabel(QStringLiteral("Spending in ") + month_.title(), header);
    setTextStyle(subtitle, TextStyle::caption);
    setTextRole(subtitle, TextRole::secondary);
    titles->addWidget(title_);
    titles->addWidget(subtitle);
    row->addLayout(titles);
    row->addStretch();
    done_ = new QPushButton(QStringLiteral("Done"), header);
    // In a dialog, a Return key that no widget consumes presses the default button, which is why
    // eventFilter() consumes Return on the list and on legend rows.
    done_->setDefault(true);
    row->addWidget(done_);
    connect(done_, &QPushButton::clicked, this, [this] { dialogDismiss(this); });
    return header;
}

QWidget* BudgetDrillSheet::buildChartArea()
{
    // The row owns the chart, legend, total and empty text. The members set below are only
    // shortcuts into it, so they are valid as long as chartArea_ is.
    chartArea_ = new DonutLegendRow(
        QStringLiteral("No spending recorded here for ") + month_.title() + QLatin1Char('.'),
        {220, 400, Qt::ScrollBarAsNeeded}, this);
    empty_ = chartArea_->emptyText();
    chart_ = chartArea_->chart();
    // drill_ is asked at the moment the tooltip is needed, so the function need not be set again
    // when the level changes.
    chart_->setTooltip([this](const QString& id) { return drill_.tooltip(id); });
    legend_ = chartArea_->legend();
    total_ = chartArea_->total();
    QFont big = total_->font();
    // Scales the point size by 26/13, so a 13 point font becomes 26. A font sized in pixels
    // reports -1 as its point size, and then 26 points is used outright.
    big.setPointSizeF(big.pointSizeF() > 0 ? big.pointSizeF() * 26.0 / 13.0 : 26);
    total_->setFont(big);
    chartArea_->caption()->setText(month_.title());
    connect(chart_, &DonutChart::selected, this, &BudgetDrillSheet::drillInto);
    return chartArea_;
}

// Sets up the list and the three things the inline editor needs from it: rows of different
// heights, the event filters, and a call to placeEditor() on scrolling.
void BudgetDrillSheet::buildList(QVBoxLayout* column)
{
    listModel_ = new BudgetDrillListModel(this);
    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("budgetDrillList"));
    list_->setModel(listModel_);
    list_->setRootIsDecorated(false);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // With the bar always present, the viewport keeps its width when levels with few and with many
    // lines follow each other.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHeaderView* header = list_->header();
    header->setStretchLastSection(true);
    header->setSectionsMovable(false);
    // Holds one width for each column before memo, which takes the remaining space as the last
    // section. A column added before memo needs an entry here, or the loop reads past the array.
    const int widths[] = {80, 230, 230, 100, 170};
    for (int section = 0; section < BudgetDrillListModel::memo; ++section)
        header->resizeSection(section, widths[section]);
    QFont semibold = header->font();
    semibold.setWeight(QFont::DemiBold);
    header->setFont(semibold);
    column->addWidget(list_, 1);

    // The line being edited is made as tall as the editor. With uniform heights the view would
    // take one row's height for all of them.
    list_->setUniformRowHeights(false);
    // Two filters are needed because resizing is seen on the viewport, while key presses go to the
    // list itself.
    list_->viewport()->installEventFilter(this);
    list_->installEventFilter(this);
    connect(list_, &QTreeView::clicked, this, &BudgetDrillSheet::lineClicked);
    connect(list_, &QTreeView::doubleClicked, this, &BudgetDrillSheet::lineDoubleClicked);
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &BudgetDrillSheet::placeEditor);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        popupRowMenu(list_, position, lineActions(list_->indexAt(position)));
    });
}

// Can also run while an editor is open. The editor then stays with its transaction's line, or
// closes in placeEditor() if that line is gone.
void BudgetDrillSheet::fetch()
{
    drill_.setItems(budgetDrillItems(store_, month_));
    showLevel();
}

// Redraws everything that depends on the level. The list model must have its new items before
// restoreSelection() and placeEditor() run, since both look up a transaction's line in it.
void BudgetDrillSheet::showLevel()
{
    // The hovered id belongs to the groups of the level shown before.
    chart_->setHoveredID(std::nullopt);
    QList<DonutSlice> slices;
    for (qsizetype i = 0; i < drill_.groups().size(); ++i) {
        const ReportGroup& group = drill_.groups()[i];
        // The colour comes from the group's position, and rebuildLegend() uses the same position,
        // so a slice and its swatch match as long as both walk groups() in the same order.
        slices.append(DonutSlice {group.id, double(group.cents), ThemePaint::paletteColor(int(i))});
    }
    chart_->setSlices(slices);
    // Groups too large to hold are left out of the ring; the total then says so.
    const std::optional<qint64> total = drill_.totalCents();
    // The empty text needs both no groups and a known total. If the groups are missing because the
    // total is too large to hold, total has no value and the area is not treated as empty.
    chartArea_->setEmpty(drill_.groups().isEmpty() && total);
    total_->setText(total ? Money::formatWithSymbol(*total) : Money::formatTotal(total));
    rebuildLegend();
    rebuildCrumbs();
    listModel_->setItems(drill_.listItems());
    restoreSelection();
    placeEditor();
}

void BudgetDrillSheet::rebuildCrumbs()
{
    // These two live as long as the sheet, so they leave the row before clearLayout() empties it
    // and come back around the new crumbs. On the first call they are not in the row yet, and
    // removing them does nothing.
    crumbRow_->removeWidget(back_);
    crumbRow_->removeWidget(count_);
    clearLayout(crumbRow_);
    crumbRow_->addWidget(back_);
    back_->setEnabled(drill_.canGoBack());
    const QColor secondary = BudgetPaint::secondaryText(palette());
    // At a section's own level its one crumb already names it, in the same bold as a last crumb:
    // a second label beside it would only repeat the name.
    const QList<BudgetDrill::Crumb> crumbs = drill_.crumbs();
    for (qsizetype i = 0; i < crumbs.size(); ++i) {
        // The separator goes before each crumb but the first, so three crumbs get two chevrons.
        if (i > 0) {
            auto* chevron = new QLabel(this);
            chevron->setPixmap(
                Glyphs::pixmap(QStringLiteral("chevron.right"), secondary, 9, devicePixelRatioF()));
            crumbRow_->addWidget(chevron);
        }
        // The last crumb is the level already shown, so it is a plain bold label and not a link.
        if (i == crumbs.size() - 1) {
            auto* last = new QLabel(crumbs[i].label, this);
            last->setTextFormat(Qt::PlainText);
            QFont semibold = last->font();
            semibold.setWeight(QFont::DemiBold);
            last->setFont(semibold);
            crumbRow_->addWidget(last);
        } else {
            auto* link = new QPushButton(crumbs[i].label, this);
            link->setObjectName(QStringLiteral("crumb-") + crumbs[i].id);
            link->setFlat(true);
            link->setCursor(Qt::PointingHandCursor);
            setTextRole(link, TextRole::accent);
            // The link keeps only the id, and followCrumb() looks up the matching crumb when it is
            // clicked, since the list of crumbs here is gone by then.
            const QString id = crumbs[i].id;
            connect(link, &QPushButton::clicked, this, [this, id] { followCrumb(id); });
            crumbRow_->addWidget(link);
        }
    }
    crumbRow_->addStretch();
    const qsizetype count = drill_.listItems().size();
    count_->setText(QString::number(count)
        + (count == 1 ? QStringLiteral(" transaction") : QStringLiteral(" transactions")));
    crumbRow_->addWidget(count_);
}

// Legend rows are plain widgets with no class of their own. Their hover, click, keyboard and
// painting behaviour all comes from eventFilter(), which needs both the property and the filter
// set here.
void BudgetDrillSheet::rebuildLegend()
{
    clearLayout(legend_);
    for (qsizetype i = 0; i < drill_.groups().size(); ++i) {
        const ReportGroup& group = drill_.groups()[i];
        auto* line = new QWidget(legend_->parentWidget());
        line->setProperty(groupProperty, group.id);
        // Groups that cannot be opened are left out of the Tab order but still react to the
        // pointer.
        line->setFocusPolicy(group.drillable ? Qt::StrongFocus : Qt::NoFocus);
        line->installEventFilter(this);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(6, 4, 6, 4);
        row->setSpacing(8);
        row->addWidget(new ColorSwatch(ThemePaint::paletteColor(int(i)), 14, 3, line));
        auto* name = new QLabel(group.name, line);
        name->setTextFormat(Qt::PlainText);
        row->addWidget(name);
        row->addStretch();
        const QString percent = QString::number(drill_.share(group.cents)) + QLatin1Char('%');
        auto* share = new QLabel(percent, line);
        share->setMinimumWidth(36);
        share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTextStyle(share, TextStyle::caption);
        setTextRole(share, TextRole::secondary);
        row->addWidget(share);
        const QString amount = Money::formatWithSymbol(group.cents);
        row->addWidget(new QLabel(amount, line));
        // Lets the pointer's events reach the row, which carries the group id, instead of its
        // labels. It has to follow the last label added, because it finds only those that exist by
        // now.
        for (QLabel* label : line->findChildren<QLabel*>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Read out as, for example, "Food", the amount, "25 percent of total" and "3
        // transactions", separated by commas.
        line->setAccessibleName(group.name + QStringLiteral(", ") + amount + QStringLiteral(", ")
            + QString::number(drill_.share(group.cents)) + QStringLiteral(" percent of total, ")
            + QString::number(group.count) + QStringLiteral(" transactions"));
        if (group.drillable)
            line->setAccessibleDescription(QStringLiteral("Shows only the transactions in this category"));
        legend_->addWidget(line);
    }
    legend_->addStretch();
}

// The layout ends in a stretch, which has no widget and is skipped. Visibility is asked relative
// to the legend's parent, so the rows are also found while the sheet itself is not on screen.
QList<QWidget*> BudgetDrillSheet::legendRows() const
{
    QList<QWidget*> rows;
    for (int i = 0; i < legend_->count(); ++i) {
        QWidget* row = legend_->itemAt(i)->widget();
        if (row && row->isVisibleTo(legend_->parentWidget()))
            rows.append(row);
    }
    return rows;
}

// Watches the list, its viewport, the editor and the legend rows. The filter sees an event before
// its target does, so placeEditor() is queued to read the sizes after the resize or layout request
// has been handled. Return on the list is taken only while no editor is open and a line is
// current. Whatever is not consumed goes on to its target.
bool BudgetDrillSheet::eventFilter(QObject* watched, QEvent* event)
{
    // The editor floats over its line: it follows the list's size and its own.
    if ((watched == list_->viewport() && event->type() == QEvent::Resize)
        || (watched == editor_ && event->type() == QEvent::LayoutRequest))
        QMetaObject::invokeMethod(this, &BudgetDrillSheet::placeEditor, Qt::QueuedConnection);
    // Return opens the current line as a double click does, instead of passing on to Done.
    if (watched == list_ && event->type() == QEvent::KeyPress && !editor_ && list_->currentIndex().isValid()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lineDoubleClicked(list_->currentIndex());
            return true;
        }
    }
    // Only legend rows carry the property; events of the other watched objects end here.
    auto* line = qobject_cast<QWidget*>(watched);
    const QVariant group = line ? line->property(groupProperty) : QVariant();
    if (!group.isValid())
        return QWidget::eventFilter(watched, event);
    const QString id = group.toString();
    switch (event->type()) {
    case QEvent::Enter:
        chart_->setHoveredID(id);
        break;
    case QEvent::Leave:
        // Clears only this row's own id, so a hover set by something else in the meantime stays.
        if (chart_->hoveredID() == id)
            chart_->setHoveredID(std::nullopt);
        break;
    case QEvent::MouseButtonRelease:
        // Only the left button opens the group, but the release of other buttons is consumed as
        // well. drillInto() may rebuild the legend, so the row must not be used after it.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            drillInto(id);
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            drillInto(id);
            return true;
        }
        break;
    }
    case QEvent::Paint: {
        // The painter lives in this block so that it has ended before the row handles its own
        // paint event. The labels are children and paint later, on top of the wash.
        QPainter painter(line);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = BudgetPaint::tone(BudgetTone::accent, palette());
        if (chart_->hoveredID() == id) {
            QColor wash = accent;
            wash.setAlphaF(0.12f);
            painter.fillRect(line->rect(), wash);
        }
        QColor rule = BudgetPaint::systemSecondary(palette(), 0.3);
        painter.setPen(QPen(rule, 1));
        painter.drawLine(line->rect().bottomLeft(), line->rect().bottomRight());
        if (line->hasFocus()) {
            painter.setPen(QPen(accent, 2));
            painter.setBrush(Qt::NoBrush);
            // A 2 pixel pen reaches 1 pixel to each side of its path, so an inset of 1 keeps the
            // whole focus ring inside the row.
            painter.drawRoundedRect(QRectF(line->rect()).adjusted(1, 1, -1, -1), 4, 4);
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Leaves the decision whether a group can be opened to drill_. The anchor and path are copied
// first and compared afterwards; if neither changed, nothing is rebuilt and the list keeps its
// place.
void BudgetDrillSheet::drillInto(const QString& groupID)
{
    const std::optional<QString> anchor = drill_.anchor();
    const QStringList path = drill_.path();
    drill_.drill(groupID);
    chart_->setHoveredID(std::nullopt);
    if (drill_.anchor() != anchor || drill_.path() != path)
        showLevel();
}

// Unlike drillInto(), this redraws without checking that the level changed.
void BudgetDrillSheet::goBack()
{
    drill_.goBack();
    showLevel();
}

// An id that is not among the current crumbs does nothing.
void BudgetDrillSheet::followCrumb(const QString& crumbID)
{
    for (const BudgetDrill::Crumb& crumb : drill_.crumbs()) {
        if (crumb.id == crumbID) {
            drill_.follow(crumb);
            showLevel();
            // Returning at once keeps the loop from going on over the crumbs of the level just
            // left.
            return;
        }
    }
}

// Remembers the transaction, not the row. An index without an item leaves the earlier choice as it
// was.
void BudgetDrillSheet::select(const QModelIndex& index)
{
    if (const ReportItem* item = listModel_->item(index))
        selectedTxn_ = item->txnID;
}

// If the transaction has no line at this level, the selection is forgotten for good: drilling into
// a group without it and going back leaves nothing selected by this method.
void BudgetDrillSheet::restoreSelection()
{
    // Row numbers change with every fetch; the selection stays with its transaction.
    if (!selectedTxn_)
        return;
    const QModelIndex index = listModel_->firstLineOf(*selectedTxn_);
    if (index.isValid())
        list_->setCurrentIndex(index);
    else
        selectedTxn_.reset();
}

void BudgetDrillSheet::lineClicked(const QModelIndex& index)
{
    // A click elsewhere while editing asks the editor to save first, like the register.
    if (editor_)
        editor_->save();
    select(index);
}

// Runs for a double click and for Return on the list. While an editor is still open it only asks
// that editor to save, and the line is not opened.
void BudgetDrillSheet::lineDoubleClicked(const QModelIndex& index)
{
    if (editor_) {
        editor_->save();
        return;
    }
    select(index);
    openEditor(index);
}

// Does nothing if an editor is open, the index has no item, or the store no longer has the
// transaction.
void BudgetDrillSheet::openEditor(const QModelIndex& index)
{
    const ReportItem* item = listModel_->item(index);
    if (editor_ || !item)
        return;
    // The draft is made from the transaction in the store, since a list line may be just one of
    // several that belong to it.
    const std::optional<Txn> txn = transaction(store_, item->txnID);
    if (!txn)
        return;
    InlineEditor::Options options;
    options.showAccount = true;
    options.barHeight = 40;
    // The fields take the widths the user gave the all-accounts register, as every editor does.
    const ColumnLayout registerColumns = ColumnLayout::registerLayout(std::nullopt);
    // The layout is captured by value, because the editor may ask for widths after this function
    // has returned.
    options.columnWidth = [registerColumns](const QString& key) { return int(registerColumns.w(key)); };
    // As a child of the viewport, the editor is clipped to the list and shares the coordinates
    // that visualRect() returns.
    editor_ = new InlineEditor(store_, draftFor(store_, *txn), options, list_->viewport());
    editingTxn_ = item->txnID;
    editor_->installEventFilter(this);
    connect(editor_, &InlineEditor::saved, this, &BudgetDrillSheet::closeEditor);
    connect(editor_, &InlineEditor::cancelled, this, &BudgetDrillSheet::closeEditor);
    // The line is looked up by id at each request, since a refresh may have moved it since the
    // editor opened.
    connect(editor_, &InlineEditor::keepInViewRequested, this, [this] {
        if (editingTxn_)
            list_->scrollTo(listModel_->firstLineOf(*editingTxn_));
    });
    // Placed before it is shown, so that it does not appear first in the viewport's corner.
    // placeEditor() needs both editor_ and editingTxn_ set.
    placeEditor();
    editor_->show();
    editor_->setFocus();
}

// Keeps the editor over the first line of its transaction and that line as tall as the editor.
// Without an editor it only gives back the reserved height, so it can be called at any time.
void BudgetDrillSheet::placeEditor()
{
    if (!editor_ || !editingTxn_) {
        listModel_->reserveLine(std::nullopt);
        return;
    }
    const QModelIndex line = listModel_->firstLineOf(*editingTxn_);
    if (!line.isValid()) {
        // The transaction left this level (changed elsewhere); its editor goes with it.
        closeEditor();
        return;
    }
    const int height = editor_->sizeHint().height();
    // The height is reserved before the line's rectangle is read, so the rectangle belongs to the
    // new row heights. With a line at 120, a viewport 800 wide and a hint of 90, the editor covers
    // 800 by 90 at (0, 120).
    listModel_->reserveLine(editingTxn_, height);
    const QRect rect = list_->visualRect(line);
    editor_->setGeometry(0, rect.top(), list_->viewport()->width(), height);
}

void BudgetDrillSheet::closeEditor()
{
    if (editor_) {
        editor_->hide();
        // This runs as a slot of the editor's own saved and cancelled signals, so the editor must
        // outlive the call and is deleted later.
        editor_->deleteLater();
    }
    // The QPointer would turn null only once the editor is really deleted. Clearing it now lets a
    // new editor open at once.
    editor_ = nullptr;
    editingTxn_.reset();
    listModel_->reserveLine(std::nullopt);
    // Gives the keyboard back to the list, where Return can open the current line again.
    list_->setFocus();
}

// Returns no actions for an index without an item. Both actions first make their line current and
// remember its transaction, so the selection can be restored after a refresh.
QList<QAction*> BudgetDrillSheet::lineActions(const QModelIndex& index)
{
    const ReportItem* item = listModel_->item(index);
    if (!item)
        return {};
    // Copied because the item belongs to the model, while the actions run later.
    const qint64 txnID = item->txnID;
    auto* edit = new QAction(QStringLiteral("Edit Transaction"), this);
    connect(edit, &QAction::triggered, this, [this, index, txnID] {
        list_->setCurrentIndex(index);
        selectedTxn_ = txnID;
        openEditor(index);
    });
    auto* remove = new QAction(QStringLiteral("Delete Transaction"), this);
    connect(remove, &QAction::triggered, this, [this, index, txnID] {
        list_->setCurrentIndex(index);
        selectedTxn_ = txnID;
        confirmDelete(txnID);
    });
    return {edit, remove};
}

// The lambda holds the deletion, so nothing is deleted by this call itself. confirmation_ is a
// QPointer and turns null when the box is destroyed.
void BudgetDrillSheet::confirmDelete(qint64 txnID)
{
    confirmation_ = confirmDestructive(this, QStringLiteral("Delete this transaction?"),
        QStringLiteral("The whole transaction is deleted, including all of its splits."),
        QStringLiteral("Delete"), [this, txnID] {
            // Forgotten before the deletion, so a refresh that follows has no selection to look
            // for.
            selectedTxn_.reset();
            deleteTransactions(store_, {txnID});
        });
}

} // namespace vesmor
