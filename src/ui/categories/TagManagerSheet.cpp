/*
 * Runs the tag dialog: it reads the tags from the store, filters them into the list model and
 * opens sheets to name or delete one. Each store revision goes through load, which replaces the
 * rows and calls refresh to update the list, the empty note and the buttons. The selection is kept
 * as a name and looked up again in the current rows, so it survives a reload. The sheets are built
 * on request from naming_ and deleting_, which must therefore be set before setItem is called.
 */
#include "categories/TagManagerSheet.h"

#include "categories/ManagerParts.h"
#include "categories/TagList.h"
#include "categories/TagListing.h"
#include "categories/TagNameSheet.h"
#include "store/AppStore.h"
#include "themes/ThemedText.h"
#include "widgets/DialogMove.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace vesmor {

TagManagerSheet::TagManagerSheet(AppStore& store, QWidget* parent)
    : ListManager(store, parent)
    , model_(new TagListModel(this))
{
    setObjectName(QStringLiteral("tagManager"));
    setFixedSize(480, 440);
    // Set by header, which creates the layout; everything below is added to it.
    QVBoxLayout* column = nullptr;
    filter_ = ManagerParts::header(this, column, QStringLiteral("Tags"), QStringLiteral("tagFilter"),
        QStringLiteral(
            "Type a tag in the Tags column of any transaction to use it. Several tags can be separated by "
            "commas."));

    // The list, or in its place the note that says why it is empty.
    listStack_ = new QStackedWidget(this);
    listStack_->setMinimumHeight(260);
    list_ = new TagListView(model_, listStack_);
    list_->setObjectName(QStringLiteral("tagList"));
    empty_ = new QLabel(listStack_);
    empty_->setObjectName(QStringLiteral("tagsEmpty"));
    empty_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    empty_->setContentsMargins(20, 20, 20, 20);
    empty_->setWordWrap(true);
    // Filled with the Base colour, as item views are by default, so swapping the note for the list
    // keeps the same background.
    empty_->setAutoFillBackground(true);
    empty_->setBackgroundRole(QPalette::Base);
    setTextRole(empty_, TextRole::secondary);
    listStack_->addWidget(list_);
    listStack_->addWidget(empty_);
    column->addWidget(listStack_, 1);

    auto* buttons = new QHBoxLayout;
    auto* add = ManagerParts::button(this, QStringLiteral("New Tag…"), QStringLiteral("newTag"));
    rename_ = ManagerParts::button(this, QStringLiteral("Rename…"), QStringLiteral("renameTag"));
    delete_ = ManagerParts::button(this, QStringLiteral("Delete…"), QStringLiteral("deleteTag"));
    auto* done = ManagerParts::button(this, QStringLiteral("Done"), QStringLiteral("doneButton"));
    done->setDefault(true);
    for (QPushButton* b : {add, rename_, delete_})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(done);
    column->addLayout(buttons);

    connect(filter_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(add, &QPushButton::clicked, this, [this] { openNaming(std::nullopt); });
    connect(rename_, &QPushButton::clicked, this, [this] {
        if (const auto tag = selectedRow())
            openNaming(tag->name);
    });
    connect(delete_, &QPushButton::clicked, this, [this] { confirmDelete(); });
    connect(done, &QPushButton::clicked, this, [this] { dialogDismiss(this); });
    connect(list_, &TagListView::picked, this, [this](const QString& name) { select(name); });
    connect(list_, &TagListView::opened, this, [this](const QString& name) { openNaming(name); });

    nameSheet_ = new MovableSheet(this, [this](const QVariant&) { return buildNameSheet(); });
    deleteSheet_ = ManagerParts::deleteSheet(
        this, [this] { return buildDeleteDialog(); }, [this] { deleting_.reset(); });

    connect(&store_, &AppStore::revisionChanged, this, [this] { load(); });
    // The first load must come after all widgets exist, since it reads the filter and updates the
    // list, note and buttons.
    load();
    filter_->setFocus();
}

TagManagerSheet::~TagManagerSheet() = default;

void TagManagerSheet::load()
{
    // The selection is left alone: if its tag is gone from the new rows, selectedRow finds nothing
    // and the buttons go off.
    rows_ = tagRows(store_);
    refresh();
}

QList<TagRow> TagManagerSheet::shown() const
{
    return TagListing::shown(rows_, filter_->text());
}

void TagManagerSheet::refresh()
{
    const QList<TagRow> visible = shown();
    model_->setRows(visible, selection_);
    // Chosen from the unfiltered rows, while the line below tests the filtered ones: a filter that
    // matches nothing also brings up the note.
    empty_->setText(TagListing::emptyMessage(rows_));
    // The cast gives both branches a common pointer type, which the conditional operator needs.
    listStack_->setCurrentWidget(visible.isEmpty() ? static_cast<QWidget*>(empty_) : list_);
    refreshButtons();
}

void TagManagerSheet::refreshButtons()
{
    // Looks in all rows, not just the visible ones, so a selected tag that the filter hides can
    // still be renamed or deleted.
    const bool any = selectedRow().has_value();
    rename_->setEnabled(any);
    delete_->setEnabled(any);
}

void TagManagerSheet::select(const QString& name)
{
    // The name need not have a row yet. If the name sheet reports a tag before the rows are
    // reloaded, the buttons stay off until load calls refresh, which applies the stored name.
    selection_ = name;
    model_->setSelection(name);
    refreshButtons();
}

void TagManagerSheet::openNaming(const std::optional<QString>& original)
{
    // Stored first, because buildNameSheet takes no argument and reads it from here.
    naming_ = original;
    // Every request is a fresh sheet, also for the same tag.
    nameSheet_->setItem(QUuid::createUuid());
}

QWidget* TagManagerSheet::buildNameSheet()
{
    return new TagNameSheet(store_, naming_, [this](const QString& name) { select(name); });
}

void TagManagerSheet::confirmDelete()
{
    const auto tag = selectedRow();
    if (!tag)
        return;
    // Keeps a copy of the row, so changing the selection or reloading the list does not change
    // which tag the dialog asks about.
    deleting_ = tag;
    deleteSheet_->setItem(QUuid::createUuid());
}

QWidget* TagManagerSheet::buildDeleteDialog()
{
    if (!deleting_)
        return nullptr;
    // The callback captures its own copy, so it does not depend on deleting_, which is reset when
    // the sheet is dismissed.
    const TagRow doomed = *deleting_;
    return ManagerParts::deleteConfirmation(QStringLiteral("deleteTagDialog"),
        QStringLiteral("Delete the tag “") + doomed.name + QStringLiteral("”?"),
        TagListing::deleteExplanation(doomed.uses), nullptr, [this, doomed] {
            rewriteTag(store_, doomed.name, std::nullopt);
            selection_.clear();
            // Takes the highlight off the list and disables the buttons, now that no name is
            // selected.
            refresh();
        });
}

} // namespace vesmor
