/*
 * Shows accounts as a two-level checklist and keeps the ticked ones as a set of names, which is
 * the one source for the ticks, the footer count and the state of the buttons. A user's tick goes
 * through itemChanged to change, which stores the new set, redraws the ticks and emits
 * selectedChanged. Saved groups feed the same path from a menu. Writing ticks into the model would
 * itself raise itemChanged, so updating_ is set while the code does the writing.
 */
#include "graphs/GraphAccountPicker.h"

#include "graphs/BalanceGraph.h"
#include "graphs/GraphFormat.h"
#include "store/AppStore.h"
#include "themes/PaintedText.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/Typography.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vesmor {

namespace {

constexpr int nameRole = Qt::UserRole + 1; // an account's name; empty on a group's row

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

GraphAccountPicker::GraphAccountPicker(AppStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , groupsButton_(new QToolButton(this))
    , clear_(new QPushButton(QStringLiteral("Clear"), this))
    , model_(new QStandardItemModel(this))
    , tree_(new QTreeView(this))
    , footer_(new QLabel(this))
{
    setObjectName(QStringLiteral("graphAccountPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 10, 10, 10);
    groupsButton_->setText(QStringLiteral("Saved Groups"));
    groupsButton_->setObjectName(QStringLiteral("savedGroups"));
    groupsButton_->setPopupMode(QToolButton::InstantPopup);
    groupsButton_->setAutoRaise(true);
    groupsButton_->setMenu(new QMenu(groupsButton_));
    clear_->setObjectName(QStringLiteral("clearSelection"));
    clear_->setFlat(true);
    header->addWidget(groupsButton_);
    header->addStretch();
    header->addWidget(clear_);
    column->addLayout(header);
    column->addWidget(divider(this));

    tree_->setObjectName(QStringLiteral("graphAccounts"));
    tree_->setAccessibleName(QStringLiteral("Accounts to graph"));
    tree_->setModel(model_);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setItemsExpandable(false);
    tree_->setIndentation(18);
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setSelectionMode(QAbstractItemView::NoSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->header()->setStretchLastSection(false);
    column->addWidget(tree_, 1);
    column->addWidget(divider(this));

    footer_->setObjectName(QStringLiteral("selectedCount"));
    footer_->setContentsMargins(6, 6, 6, 6);
    setTextStyle(footer_, TextStyle::caption);
    setTextRole(footer_, TextRole::secondary);
    column->addWidget(footer_);

    // Goes through change rather than setSelected, so listeners hear of the cleared selection.
    connect(clear_, &QPushButton::clicked, this, [this] { change({}); });
    connect(model_, &QStandardItemModel::itemChanged, this, &GraphAccountPicker::itemChanged);
    connect(&store_, &AppStore::accountsChanged, this, &GraphAccountPicker::rebuildList);
    // Both are built directly here, since no menu action can be running yet. The list needs the
    // model already attached to the tree, because it expands rows and sizes columns.
    rebuildList();
    rebuildMenu();
}

// Sets the ticks without emitting selectedChanged; change is the variant that tells listeners. The
// menu is rebuilt too, because its save action is enabled only while something is selected.
void GraphAccountPicker::setSelected(const QSet<QString>& names)
{
    selected_ = names;
    refreshChecks();
    scheduleMenu();
}

// Replaces the groups in memory and in the menu only; nothing is written to the preferences and no
// signal is sent.
void GraphAccountPicker::setGroups(const QList<SavedGroup>& groups)
{
    groups_ = groups;
    scheduleMenu();
}

void GraphAccountPicker::scheduleMenu()
{
    // The menu is rebuilt after the current event: its own actions change the groups and the
    // ticked names, and an action must not be deleted while it is being triggered.
    QMetaObject::invokeMethod(this, &GraphAccountPicker::rebuildMenu, Qt::QueuedConnection);
}

// An unchanged set stops here, so a listener that hands the same names back does not start a loop.
// The set is stored before the signal, so listeners already read the new selection.
void GraphAccountPicker::change(const QSet<QString>& names)
{
    if (names == selected_)
        return;
    setSelected(names);
    Q_EMIT selectedChanged(selected_);
}

// Ticks are kept in selected_ by name, so rebuilding the rows after an account change loses none.
// A selected name that no longer has a row stays in the set and in the footer's count.
void GraphAccountPicker::rebuildList()
{
    updating_ = true;
    model_->clear();
    model_->setColumnCount(2);
    for (AccountGroup group : AccountGroups::all()) {
        const QList<Account> accounts = BalanceGraph::pickerAccounts(store_.accounts(), group);
        // Leaving out empty groups also matters to refreshChecks, which would show a group without
        // accounts as ticked.
        if (accounts.isEmpty())
            continue;
        auto* groupItem = new QStandardItem(AccountGroups::rawValue(group));
        groupItem->setCheckable(true);
        QFont bold = font();
        bold.setWeight(QFont::DemiBold);
        groupItem->setFont(bold);
        auto* groupBlank = new QStandardItem;
        groupBlank->setEditable(false);
        for (const Account& account : accounts) {
            auto* item = new QStandardItem(account.name);
            item->setCheckable(true);
            item->setData(account.name, nameRole);
            auto* balance = new QStandardItem(GraphFormat::dollars(account.balanceCents));
            balance->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            balance->setEditable(false);
            groupItem->appendRow({item, balance});
        }
        model_->appendRow({groupItem, groupBlank});
    }
    // New rows start collapsed and the user cannot expand them, so they are opened after each
    // rebuild. The column modes are set again as well, because clearing the model removed the
    // header's sections.
    tree_->expandAll();
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The flag is a plain bool that refreshChecks sets and clears itself, so that call comes only
    // once this block is finished.
    updating_ = false;
    refreshChecks();
}

void GraphAccountPicker::refreshChecks()
{
    updating_ = true;
    const QColor secondary = PaintedText::secondaryInk(ThemeStore::shared().effective(), palette());
    for (int g = 0; g < model_->rowCount(); ++g) {
        QStandardItem* group = model_->item(g, 0);
        // A group is ticked only when all its accounts are: with two of three ticked it shows
        // unticked, and clicking it then ticks the third.
        bool all = true;
        for (int r = 0; r < group->rowCount(); ++r) {
            QStandardItem* item = group->child(r, 0);
            const bool ticked = selected_.contains(item->data(nameRole).toString());
            all = all && ticked;
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            group->child(r, 1)->setForeground(secondary);
        }
        group->setCheckState(all ? Qt::Checked : Qt::Unchecked);
    }
    updating_ = false;
    footer_->setText(QString::number(selected_.size()) + QStringLiteral(" selected"));
    clear_->setEnabled(!selected_.isEmpty());
}

// Turns one click into a new set of names. An account changes its own name, a group those of all
// its children: unticking a group of three removes three names and leaves other groups alone.
void GraphAccountPicker::itemChanged(QStandardItem* item)
{
    if (updating_ || !item->isCheckable())
        return;
    QSet<QString> names = selected_;
    const bool ticked = item->checkState() == Qt::Checked;
    QList<QString> affected;
    if (item->parent()) {
        affected.append(item->data(nameRole).toString());
    } else {
        for (int r = 0; r < item->rowCount(); ++r)
            affected.append(item->child(r, 0)->data(nameRole).toString());
    }
    for (const QString& name : affected) {
        if (ticked)
            names.insert(name);
        else
            names.remove(name);
    }
    change(names);
    // change returns early when the set is the same, so the ticks are drawn again here to keep the
    // rows in line with selected_.
    refreshChecks();
}

void GraphAccountPicker::rebuildMenu()
{
    QMenu* menu = groupsButton_->menu();
    // Clearing the menu deletes the actions it owns but not its submenus, whose actions belong to
    // them. They are collected beforehand, while the menu still lists them, or one would be left
    // behind by each rebuild.
    QList<QMenu*> submenus;
    for (QAction* action : menu->actions()) {
        if (action->menu())
            submenus.append(action->menu());
    }
    menu->clear();
    qDeleteAll(submenus);
    for (const SavedGroup& group : groups_) {
        // Replaces the selection rather than adding to it: with a and b ticked, a group of b and c
        // leaves b and c.
        menu->addAction(group.name, this,
            [this, group] { change(QSet<QString>(group.accounts.cbegin(), group.accounts.cend())); });
    }
    if (!groups_.isEmpty()) {
        menu->addSeparator();
        QMenu* remove = menu->addMenu(QStringLiteral("Delete Group"));
        for (const SavedGroup& group : groups_) {
            remove->addAction(group.name, this, [this, name = group.name] {
                // The shortened list is saved before groupsChanged goes out, and the menu is only
                // scheduled, since this action lives in the submenu to be deleted.
                groups_ = GraphPrefs::withoutGroup(groups_, name);
                GraphPrefs::saveGroups(groups_);
                scheduleMenu();
                Q_EMIT groupsChanged(groups_);
            });
        }
    }
    menu->addSeparator();
    QAction* save = menu->addAction(
        QStringLiteral("Save Selection as Group…"), this, [this] { Q_EMIT saveGroupRequested(); });
    save->setEnabled(!selected_.isEmpty());
}

} // namespace vesmor
