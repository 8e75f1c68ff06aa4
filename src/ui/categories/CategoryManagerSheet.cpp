/*
 * Lets the user filter, collapse, move, edit and delete categories. rows_ caches the full list
 * from the store, while the model gets only what the filter and collapsed_ let through. Changes go
 * to the store, whose revisionChanged signal runs load() to reread rows_ and rebuild the list. The
 * editor and the delete dialog share one scheme: the subject is put in editor_ or deleting_, the
 * sheet is given an item, a build function reads the subject, and closing clears it.
 */
#include "categories/CategoryManagerSheet.h"

#include "categories/CategoryList.h"
#include "categories/CategoryListing.h"
#include "categories/ManagerParts.h"
#include "categories/TopLevelDropBar.h"
#include "store/AppStore.h"
#include "widgets/DialogMove.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

CategoryManagerSheet::CategoryManagerSheet(AppStore& store, QWidget* parent)
    : ListManager(store, parent)
    , model_(new CategoryListModel(this))
{
    setObjectName(QStringLiteral("categoryManager"));
    setSheetSize(this, {780, 540});
    QVBoxLayout* column = nullptr;
    // header() hands back the sheet's layout through column, which is null until then.
    filter_
        = ManagerParts::header(this, column, QStringLiteral("Categories"), QStringLiteral("categoryFilter"),
            QStringLiteral(
                "Drag a category onto another to make it a subcategory, or onto the bar below to make it a "
                "top-level category."));

    topBar_ = new TopLevelDropBar([this](const QString& dropped) { return dropOnTopLevel(dropped); }, this);
    column->addWidget(topBar_);

    list_ = new CategoryListView(
        model_, [this](const QString& target, const QString& dropped) { return dropOnRow(target, dropped); },
        this);
    list_->setObjectName(QStringLiteral("categoryList"));
    // At the sheet's own height the list has about 320; a short window takes from it.
    list_->setMinimumHeight(160);
    column->addWidget(list_, 1);

    auto* buttons = new QHBoxLayout;
    auto* add = ManagerParts::button(this, QStringLiteral("New Category…"), QStringLiteral("newCategory"));
    newSub_
        = ManagerParts::button(this, QStringLiteral("New Subcategory…"), QStringLiteral("newSubcategory"));
    edit_ = ManagerParts::button(this, QStringLiteral("Edit…"), QStringLiteral("editCategory"));
    delete_ = ManagerParts::button(this, QStringLiteral("Delete…"), QStringLiteral("deleteCategory"));
    auto* collapse
        = ManagerParts::button(this, QStringLiteral("Collapse All"), QStringLiteral("collapseAll"));
    auto* expand = ManagerParts::button(this, QStringLiteral("Expand All"), QStringLiteral("expandAll"));
    auto* done = ManagerParts::button(this, QStringLiteral("Done"), QStringLiteral("doneButton"));
    done->setDefault(true);
    for (QPushButton* b : {add, newSub_, edit_, delete_})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {collapse, expand, done})
        buttons->addWidget(b);
    column->addLayout(buttons);

    connect(filter_, &QLineEdit::textChanged, this, [this] { refreshList(); });
    connect(add, &QPushButton::clicked, this, [this] { openEditor(EditorMode::create(std::nullopt)); });
    connect(newSub_, &QPushButton::clicked, this, [this] {
        if (const auto row = selectedRow())
            openEditor(EditorMode::create(row->name));
    });
    connect(edit_, &QPushButton::clicked, this, [this] {
        if (const auto row = selectedRow())
            openEditor(EditorMode::edit(*row));
    });
    connect(delete_, &QPushButton::clicked, this, [this] { confirmDelete(); });
    connect(collapse, &QPushButton::clicked, this, [this] { collapseAll(); });
    connect(expand, &QPushButton::clicked, this, [this] { expandAll(); });
    connect(done, &QPushButton::clicked, this, [this] { dialogDismiss(this); });

    connect(list_, &CategoryListView::picked, this, [this](const QString& name) { select(name); });
    connect(list_, &CategoryListView::toggled, this,
        [this](const QString& name) { setCollapsed(name, !collapsed_.contains(name)); });
    connect(list_, &CategoryListView::opened, this, [this](const QString& name) {
        // Only names come from the view, so the row is looked up; one no longer listed opens
        // nothing.
        const int row = model_->rowOf(name);
        if (row >= 0)
            openEditor(EditorMode::edit(model_->rows()[row]));
    });
    connect(list_, &CategoryListView::menuRequested, this, [this](const QString& name, const QPoint& at) {
        QMenu* menu = contextMenu(name, this);
        // popup() does not wait for the menu, so the menu has to delete itself on closing.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    });

    editorSheet_ = new MovableSheet(this, [this](const QVariant&) { return buildEditor(); });
    connect(editorSheet_, &MovableSheet::presentedChanged, this, [this](bool shown) {
        if (!shown)
            editor_.reset();
    });
    deleteSheet_ = ManagerParts::deleteSheet(
        this, [this] { return buildDeleteDialog(); }, [this] { deleting_.reset(); });

    connect(&store_, &AppStore::revisionChanged, this, [this] { load(); });
    // The signal reports only later changes, so the first load is explicit. It must come after the
    // filter, the list and the buttons exist, since refreshList() uses them.
    load();
    filter_->setFocus();
}

CategoryManagerSheet::~CategoryManagerSheet() = default;

void CategoryManagerSheet::load()
{
    rows_ = categoryRows(store_);
    refreshList();
}

QList<CategoryRow> CategoryManagerSheet::shown() const
{
    // Works on the cached rows, so typing in the filter does not read the store.
    return CategoryListing::shown(rows_, filter_->text(), collapsed_);
}

void CategoryManagerSheet::refreshList()
{
    // The parents come from the full list, not the shown rows: a collapsed parent has no children
    // on show but still needs its chevron.
    model_->setRows(shown(), CategoryListing::parentNames(rows_), collapsed_);
    // Passed on each time, because dropOnRow() and the delete dialog change selection_ without
    // going through select().
    model_->setSelection(selection_);
    refreshButtons();
}

void CategoryManagerSheet::refreshButtons()
{
    // These buttons act on a row; New Category needs none and stays enabled.
    const bool any = selectedRow().has_value();
    for (QPushButton* b : {newSub_, edit_, delete_})
        b->setEnabled(any);
}

void CategoryManagerSheet::select(const QString& name)
{
    selection_ = name;
    // The rows are left as they are, because the view still reads the picked row by reference when
    // this returns.
    model_->setSelection(name);
    refreshButtons();
}

void CategoryManagerSheet::setCollapsed(const QString& name, bool collapsed)
{
    if (collapsed)
        collapsed_.insert(name);
    else
        collapsed_.remove(name);
    // name may refer into the model's rows, which this replaces, so it must not be used
    // afterwards.
    refreshList();
}

void CategoryManagerSheet::collapseAll()
{
    // Taken from the full list, so branches that the filter hides right now are collapsed too.
    collapsed_ = CategoryListing::parentNames(rows_);
    refreshList();
}

void CategoryManagerSheet::expandAll()
{
    collapsed_.clear();
    refreshList();
}

bool CategoryManagerSheet::dropOnRow(const QString& target, const QString& dropped)
{
    // Only a listed category moves: text dragged in from elsewhere is not one.
    if (dropped == target || !CategoryListing::namesRow(rows_, dropped))
        return false;
    const bool moved = moveCategory(store_, dropped, target);
    // Opens the target even when the move failed. Without this a moved row would disappear into a
    // collapsed branch.
    collapsed_.remove(target);
    if (moved)
        selection_ = CategoryListing::nameAfterMove(target, dropped);
    refreshList();
    return moved;
}

bool CategoryManagerSheet::dropOnTopLevel(const QString& dropped)
{
    if (!CategoryListing::namesRow(rows_, dropped))
        return false;
    // No parent means the top level. The redraw is left to load().
    return moveCategory(store_, dropped, std::nullopt);
}

void CategoryManagerSheet::moveTo(const QString& name, const std::optional<QString>& parent)
{
    moveCategory(store_, name, parent);
}

QMenu* CategoryManagerSheet::contextMenu(const QString& name, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // A colon separates the levels of a full name: “Food:Dining” gets this action, “Food” is at
    // the top already.
    if (name.contains(QLatin1Char(':'))) {
        menu->addAction(
            QStringLiteral("Make Top-Level Category"), this, [this, name] { moveTo(name, std::nullopt); });
    }
    QMenu* under = menu->addMenu(QStringLiteral("Move Under"));
    // The actions run after this method has returned, so they capture copies of both names.
    for (const QString& target : CategoryListing::moveTargets(rows_, name))
        under->addAction(target, this, [this, name, target] { moveTo(name, target); });
    // Greyed out when there is no category to move under.
    under->setEnabled(!under->isEmpty());
    return menu;
}

void CategoryManagerSheet::openEditor(const EditorMode& mode)
{
    // Must be set before setItem(): the item carries just an id, and buildEditor() takes the mode
    // from here.
    editor_ = mode;
    editorSheet_->setItem(mode.id());
}

QWidget* CategoryManagerSheet::buildEditor()
{
    // The edit sheet keeps its own copy of the mode, so resetting editor_ does not touch it.
    return editor_ ? new CategoryEditSheet(store_, *editor_) : nullptr;
}

void CategoryManagerSheet::confirmDelete()
{
    const auto row = selectedRow();
    if (!row)
        return;
    // Holds the row itself, so a later change of the selection does not redirect the dialog.
    deleting_ = row;
    deleteSheet_->setItem(row->name);
}

QWidget* CategoryManagerSheet::buildDeleteDialog()
{
    if (!deleting_)
        return nullptr;
    // Copied again for the confirm callback, which then does not depend on deleting_ still being
    // set.
    const CategoryRow doomed = *deleting_;
    const int uses = categoryUseCount(store_, doomed.name);
    QHBoxLayout* choice = nullptr;
    QComboBox* reassign = nullptr;
    // Without uses there is nothing to move, so both pointers stay null and the callback passes no
    // target.
    if (uses > 0) {
        choice = new QHBoxLayout;
        choice->addWidget(new QLabel(QStringLiteral("Move them to")));
        reassign = new QComboBox;
        reassign->setObjectName(QStringLiteral("reassignTo"));
        // Empty item data stands for Uncategorized; the callback turns it into nullopt, while
        // choosing “Food” passes “Food”.
        reassign->addItem(QStringLiteral("Uncategorized"), QString());
        for (const QString& name : CategoryListing::survivors(rows_, doomed.name))
            reassign->addItem(name, name);
        choice->addWidget(reassign, 1);
    }
    return ManagerParts::deleteConfirmation(QStringLiteral("deleteCategoryDialog"),
        QStringLiteral("Delete “") + doomed.name + QStringLiteral("”?"),
        CategoryListing::deleteExplanation(uses), choice, [this, reassign, doomed] {
            const QString target = reassign ? reassign->currentData().toString() : QString();
            deleteCategory(
                store_, doomed.name, target.isEmpty() ? std::nullopt : std::optional<QString>(target));
            // Cleared before refreshList(), which hands the empty selection to the model and
            // updates the row buttons.
            selection_.clear();
            refreshList();
        });
}

} // namespace vesmor
