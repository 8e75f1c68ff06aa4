/*
 * Builds the balance page of one account and keeps its list, chart, header and buttons in step. A
 * new revision of the store leads to reload(), which refills the model, derives the chart's points
 * from it and restores the selection through select(); that ends in refresh(), which sets the
 * labels, what is visible and which buttons work. A change of the accounts runs refresh() alone.
 * The selection is held as an entry id and not as a row, so it outlasts a model reset. Adding and
 * editing share one sheet, whose content is built from editing_.
 */
#include "valuations/InvestmentView.h"

#include "core/Money.h"
#include "editor/TypedDate.h"
#include "store/AppStore.h"
#include "themes/ThemedText.h"
#include "valuations/ValuationChart.h"
#include "valuations/ValuationRows.h"
#include "valuations/ValuationSheet.h"
#include "widgets/Alerts.h"
#include "widgets/DialogMove.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// The label needs its parent from the start: setTextRole() works the colour out against the
// parent's palette and watches that parent for palette changes.
QLabel* secondaryLabel(const QString& text, TextStyle style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setTextStyle(label, style);
    setTextRole(label, TextRole::secondary);
    return label;
}

// `parent` must not be null, since the icon takes its colour and its pixel ratio from it.
QPushButton* barButton(const QString& title, const QString& glyph, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setIcon(QIcon(Glyphs::pixmap(
        glyph, parent->palette().color(QPalette::ButtonText), 14, parent->devicePixelRatioF())));
    return button;
}

// Names what the sheet is opened for: "add" without an entry, "edit7" for the entry with id 7, so
// that two entries do not share an item.
QString sheetItem(const std::optional<ValuationEntry>& editing)
{
    return editing ? QStringLiteral("edit") + QString::number(editing->id) : QStringLiteral("add");
}

} // namespace

InvestmentView::InvestmentView(AppStore& store, qint64 accountID, bool showHeader, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , accountID_(accountID)
    , showHeader_(showHeader)
{
    setObjectName(QStringLiteral("investmentView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    header_ = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    name_ = new QLabel(header_);
    name_->setObjectName(QStringLiteral("accountName"));
    setTextStyle(name_, TextStyle::title2);
    updated_ = secondaryLabel(QString(), TextStyle::caption, header_);
    updated_->setObjectName(QStringLiteral("lastUpdated"));
    titles->addWidget(name_);
    titles->addWidget(updated_);
    headerRow->addLayout(titles);
    headerRow->addStretch();
    balance_ = new QLabel(header_);
    balance_->setObjectName(QStringLiteral("accountBalance"));
    setTextStyle(balance_, TextStyle::title3);
    headerRow->addWidget(balance_, 0, Qt::AlignTop);
    // Set once: refresh() does not show these two again. Without them the header still carries the
    // date line.
    name_->setVisible(showHeader_);
    balance_->setVisible(showHeader_);
    column->addWidget(header_);

    chart_ = new ValuationChart(this);
    column->addWidget(chart_);

    // The captions use the row delegate's own padding and date width, so they stand above the
    // cells it paints; changing the numbers in one place only would break the alignment.
    auto* columnTitles = new QHBoxLayout;
    columnTitles->setContentsMargins(
        ValuationRowDelegate::sidePadding, 0, ValuationRowDelegate::sidePadding, 0);
    QLabel* dateTitle = secondaryLabel(QStringLiteral("Date"), TextStyle::caption, this);
    dateTitle->setFixedWidth(ValuationRowDelegate::dateWidth);
    columnTitles->addWidget(dateTitle);
    QLabel* balanceTitle = secondaryLabel(QStringLiteral("Balance"), TextStyle::caption, this);
    balanceTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    columnTitles->addWidget(balanceTitle, 1);
    column->addLayout(columnTitles);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    model_ = new ValuationListModel(this);
    table_ = new QListView(this);
    table_->setObjectName(QStringLiteral("valuationTable"));
    table_->setAccessibleName(QStringLiteral("Balance history"));
    table_->setModel(model_);
    table_->setItemDelegate(new ValuationRowDelegate(table_));
    // Holds because the delegate's sizeHint() ignores the index: each row has the same height, and
    // the list need not measure them one by one.
    table_->setUniformItemSizes(true);
    table_->setFrameShape(QFrame::NoFrame);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    table_->viewport()->setAutoFillBackground(false);
    // Key presses go to the list while it has the focus, so the page has to filter them there to
    // catch Delete and Backspace.
    table_->installEventFilter(this);
    column->addWidget(table_, 1);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(10);
    auto* add = barButton(QStringLiteral("Add"), QStringLiteral("plus"), this);
    add->setObjectName(QStringLiteral("addButton"));
    edit_ = barButton(QStringLiteral("Edit"), QStringLiteral("pencil"), this);
    edit_->setObjectName(QStringLiteral("editButton"));
    delete_ = barButton(QStringLiteral("Delete"), QStringLiteral("trash"), this);
    delete_->setObjectName(QStringLiteral("deleteButton"));
    bar->addWidget(add);
    bar->addWidget(edit_);
    bar->addWidget(delete_);
    bar->addStretch();
    bar->addWidget(
        secondaryLabel(QStringLiteral("Click to select, double-click to edit"), TextStyle::caption, this));
    column->addLayout(bar);

    // The factory ignores the item it is handed and reads editing_ instead, so editing_ has to be
    // set before setItem() is called.
    sheet_ = new MovableSheet(this,
        [this](const QVariant&) -> QWidget* { return new ValuationSheet(store_, accountID_, editing_); });

    connect(add, &QPushButton::clicked, this, &InvestmentView::openAdd);
    connect(edit_, &QPushButton::clicked, this, [this] {
        if (const std::optional<ValuationEntry> entry = selectedEntry())
            openEdit(*entry);
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        if (const std::optional<ValuationEntry> entry = selectedEntry())
            askDelete(*entry);
    });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // A reload resets the rows and with them Qt's selection; the page's own stays.
        const QModelIndexList rows = table_->selectionModel()->selectedRows();
        if (!rows.isEmpty())
            select(model_->entries().at(rows.first().row()).id);
    });
    // The entry is copied, not referenced, so it does not depend on the model's rows staying as
    // they are while the page selects it and opens the sheet.
    connect(table_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        const ValuationEntry entry = model_->entries().at(index.row());
        select(entry.id);
        openEdit(entry);
    });
    connect(table_, &QListView::customContextMenuRequested, this, &InvestmentView::showContextMenu);
    connect(&store_, &AppStore::revisionChanged, this, &InvestmentView::reload);
    connect(&store_, &AppStore::accountsChanged, this, &InvestmentView::refresh);
    // Comes last because it runs through select() into refresh(), which touches the labels, the
    // chart and the buttons created above.
    reload();
}

const QList<ValuationEntry>& InvestmentView::entries() const
{
    return model_->entries();
}

// The buttons and the Delete key go through this lookup, so an id whose row is gone makes them do
// nothing rather than act on whichever row took its place.
std::optional<ValuationEntry> InvestmentView::selectedEntry() const
{
    if (!selection_)
        return std::nullopt;
    if (const std::optional<int> row = model_->rowOf(*selection_))
        return model_->entries().at(*row);
    return std::nullopt;
}

// Takes an id that is not listed as well: it is remembered, the list shows no selection, and the
// entry is selected again if a later reload brings it back.
void InvestmentView::select(std::optional<qint64> id)
{
    selection_ = id;
    const std::optional<int> row = id ? model_->rowOf(*id) : std::nullopt;
    const QModelIndex index = row ? model_->index(*row) : QModelIndex();
    // Selecting a row signals selectionChanged, whose handler calls back in here with the same id.
    // The check leaves a row alone that is already current and selected. Clearing ends sooner, as
    // the handler ignores an empty selection.
    if (index != table_->currentIndex() || !table_->selectionModel()->isSelected(index)) {
        if (index.isValid())
            table_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        else
            table_->selectionModel()->clearSelection();
    }
    refresh();
}

void InvestmentView::openAdd()
{
    // An empty editing_ is what tells the sheet to add. An entry left over from an earlier edit
    // would otherwise be handed to it.
    editing_.reset();
    sheet_->setItem(sheetItem(editing_));
}

void InvestmentView::openEdit(const ValuationEntry& entry)
{
    editing_ = entry;
    sheet_->setItem(sheetItem(editing_));
}

void InvestmentView::askDelete(const ValuationEntry& entry)
{
    // Selects first, so that the row in question is marked while the confirmation is open, also
    // when the request came from the context menu.
    select(entry.id);
    const QString action
        = QStringLiteral("Delete ") + entry.date + QStringLiteral("  ") + Money::format(entry.cents);
    // Only the id is captured, by value, because the callback may run after the caller's entry is
    // gone. Dropping the selection afterwards keeps the deleted id from staying in selection_.
    confirmDestructive(
        this, QStringLiteral("Delete this balance entry?"), QString(), action, [this, id = entry.id] {
            deleteValuation(store_, id);
            select(std::nullopt);
        });
}

bool InvestmentView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            const std::optional<ValuationEntry> entry = selectedEntry();
            // Without a listed selection the key is not consumed and the list handles it as usual.
            if (!entry)
                return false;
            askDelete(*entry);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The order matters: the chart takes its points from the refilled model, select() looks the id up
// in the new rows, and the refresh() it ends with asks the chart for its point count.
void InvestmentView::reload()
{
    model_->setEntries(valuationEntries(store_, accountID_));
    chart_->setPoints(valuationPoints(model_->entries()));
    select(selection_);
}

void InvestmentView::refresh()
{
    // Reads the model and the store afresh and keeps nothing between calls, so it may run at any
    // time after construction. An account the store no longer has gives an empty name and a zero
    // balance.
    const QList<ValuationEntry>& entries = model_->entries();
    const std::optional<Account> account = store_.account(accountID_);
    name_->setText(account ? account->name : QString());
    balance_->setText(Money::format(account ? account->balanceCents : 0));
    updated_->setVisible(!entries.isEmpty());
    if (!entries.isEmpty())
        updated_->setText(QStringLiteral("Last updated ") + TypedDate::shownDay(entries.first().date));
    // With the name and balance switched off, the header is worth its space only while there is a
    // date to show.
    header_->setVisible(showHeader_ || !entries.isEmpty());
    // A line needs two points; a history with a single value appears in the list alone.
    chart_->setVisible(chart_->pointCount() >= 2);
    const bool selected = selectedEntry().has_value();
    edit_->setEnabled(selected);
    delete_->setEnabled(selected);
}

void InvestmentView::showContextMenu(const QPoint& position)
{
    // For a scroll area Qt gives this position in the viewport's coordinates, which is what
    // indexAt() expects and why the viewport maps it to the screen below.
    const QModelIndex index = table_->indexAt(position);
    if (!index.isValid())
        return;
    // The actions keep their own copy: popup() returns at once, and a reload while the menu is
    // open may move or remove the row.
    const ValuationEntry entry = model_->entries().at(index.row());
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Edit…"), this, [this, entry] {
        select(entry.id);
        openEdit(entry);
    });
    menu->addAction(QStringLiteral("Delete…"), this, [this, entry] { askDelete(entry); });
    menu->popup(table_->viewport()->mapToGlobal(position));
}

} // namespace vesmor
