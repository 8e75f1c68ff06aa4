/*
 * Keeps three things in step: the property list read from the store, the selected id, and the
 * widgets that show them. A change to the set of properties goes through refresh(), which rereads
 * the list, settles the selection, then runs showList() and showEditor(). Picking an entry goes
 * through select(), which skips the reread. The editor calls refresh() back with its own property
 * id after it has saved an edit, so a new name reaches the picker while the editor stays open.
 */
#include "properties/HomeValueView.h"

#include "properties/PropertyValueView.h"
#include "store/AppStore.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/Alerts.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

// The fallback is display text for the picker; the record keeps its empty name.
QString listedName(const PropertyRec& rec)
{
    return rec.name.isEmpty() ? QStringLiteral("Untitled property") : rec.name;
}

// The widget's button text colour is painted into the pixmap, so an icon made here keeps its old
// colour until it is made again. showIcons() does that on a palette change.
QIcon glyphIcon(const QString& name, const QWidget* widget)
{
    return QIcon(Glyphs::pixmap(name, widget->palette().color(QPalette::ButtonText), 16, 2.0));
}

} // namespace

// The order matters at the end: showIcons() uses the label that buildEmptyState() creates, and
// refresh() needs the picker, the empty state and the content layout in place.
HomeValueView::HomeValueView(AppStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
{
    setObjectName(QStringLiteral("homeValueView"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 10, 20, 10);
    header->setSpacing(10);
    picker_ = new QComboBox(this);
    picker_->setMaximumWidth(280);
    picker_->setMinimumWidth(200);
    picker_->setAccessibleName(QStringLiteral("Property"));
    title_ = new QLabel(QStringLiteral("Properties"), this);
    title_->setObjectName(QStringLiteral("pageTitle"));
    setTextStyle(title_, TextStyle::headline);
    add_ = new QPushButton(QStringLiteral("Add Property"), this);
    remove_ = new QPushButton(QStringLiteral("Remove"), this);
    header->addWidget(picker_);
    header->addWidget(title_);
    header->addWidget(add_);
    header->addWidget(remove_);
    header->addStretch(1);
    page->addLayout(header);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    page->addWidget(divider);

    // Holds both the empty state and the editor. showEditor() shows one or the other, and the
    // stretch of 1 gives it all the height the header leaves.
    content_ = new QVBoxLayout;
    content_->setContentsMargins(0, 0, 0, 0);
    empty_ = buildEmptyState();
    content_->addWidget(empty_);
    page->addLayout(content_, 1);

    showIcons();
    // activated fires for a choice by the user, not for setCurrentIndex(), so showList() can
    // rebuild the picker without calling back into select(). Each entry carries its property id as
    // item data.
    connect(picker_, &QComboBox::activated, this,
        [this](int index) { select(picker_->itemData(index).toLongLong()); });
    connect(add_, &QPushButton::clicked, this, [this] { add(QStringLiteral("New Property")); });
    connect(remove_, &QPushButton::clicked, this, [this] { confirmRemove(); });
    refresh();
}

// The stretches above and below centre the column vertically. The symbol label is created without
// a picture, which showIcons() supplies later.
QWidget* HomeValueView::buildEmptyState()
{
    auto* holder = new QWidget(this);
    auto* outer = new QVBoxLayout(holder);
    outer->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    auto* symbol = new QLabel(holder);
    symbol->setAlignment(Qt::AlignCenter);
    emptySymbol_ = symbol;
    auto* heading = new QLabel(QStringLiteral("No properties yet"), holder);
    setTextStyle(heading, TextStyle::title3);
    heading->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(
        QStringLiteral("Add your home, a vacation home, a rental or land to track what each is worth."),
        holder);
    setTextRole(text, TextRole::secondary);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    emptyAdd_ = new QPushButton(QStringLiteral("Add Property"), holder);
    connect(emptyAdd_, &QPushButton::clicked, this, [this] { add(QStringLiteral("My Home")); });
    column->addWidget(symbol);
    column->addWidget(heading);
    column->addWidget(text);
    column->addWidget(emptyAdd_, 0, Qt::AlignCenter);
    outer->addLayout(column);
    outer->addStretch(1);
    return holder;
}

// The pictures take the colours of the theme in force, and again after each change of theme.
void HomeValueView::showIcons()
{
    add_->setIcon(glyphIcon(QStringLiteral("plus"), add_));
    remove_->setIcon(glyphIcon(QStringLiteral("trash"), remove_));
    const Theme theme = ThemeStore::shared().effective();
    emptySymbol_->setPixmap(Glyphs::pixmap(QStringLiteral("house.and.flag"),
        ThemePaint::secondaryText(theme, palette()), 40, devicePixelRatioF()));
}

// A palette change can arrive while the constructor is still running, so the pointers, null until
// assigned, are tested first. remove_ needs no test because it is created before emptySymbol_.
void HomeValueView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange && add_ && emptySymbol_)
        showIcons();
    QWidget::changeEvent(event);
}

// An id passed in is selected as it is, without a look in the list. Without one, the current
// selection stays if it is still listed; otherwise the first property is taken, or none if the
// list is empty. With properties 3, 5 and 8, losing the selected 5 selects 3.
void HomeValueView::refresh(std::optional<qint64> select)
{
    props_ = properties(store_);
    const auto listed = [this](qint64 id) {
        return std::any_of(
            props_.cbegin(), props_.cend(), [id](const PropertyRec& rec) { return rec.id == id; });
    };
    if (select)
        selected_ = select;
    else if (!selected_ || !listed(*selected_))
        selected_ = props_.isEmpty() ? std::nullopt : std::optional(props_.first().id);
    showList();
    showEditor();
}

void HomeValueView::showList()
{
    // Clearing and refilling moves the current index several times, and listeners to the picker
    // should not see those steps.
    const QSignalBlocker blocker(picker_);
    picker_->clear();
    for (const PropertyRec& rec : props_)
        picker_->addItem(listedName(rec), rec.id);
    // findData() gives -1 for an id that is not listed, which leaves the picker without a current
    // entry.
    if (selected_)
        picker_->setCurrentIndex(picker_->findData(*selected_));
    // The picker and the plain title share one place in the header, and exactly one of them is
    // shown.
    picker_->setVisible(!props_.isEmpty());
    title_->setVisible(props_.isEmpty());
    remove_->setVisible(selected_.has_value());
}

void HomeValueView::showEditor()
{
    empty_->setVisible(!selected_);
    // The editor of the same property must survive, because refresh() also runs as its callback on
    // each typed letter of the name. Replacing it then would delete the widget in the middle of
    // its own signal and lose the estimates not yet saved.
    if (editor_ && selected_ && editor_->propertyID() == *selected_)
        return;
    // editor_ is a QPointer, so it becomes null with the deletion and editor() returns null while
    // nothing is selected.
    delete editor_;
    if (!selected_)
        return;
    // A fresh editor per property: typed estimates of another property are never carried over.
    editor_ = new PropertyValueView(
        store_, *selected_, [this, id = *selected_] { refresh(id); }, this);
    content_->addWidget(editor_);
}

// Works from the list already read and does not check the id against it.
void HomeValueView::select(qint64 id)
{
    selected_ = id;
    showList();
    showEditor();
}

// When addProperty() returns no id, the list and the selection stay as they are.
void HomeValueView::add(const QString& name)
{
    if (const std::optional<qint64> id = addProperty(store_, name))
        refresh(id);
}

QMessageBox* HomeValueView::confirmRemove()
{
    return confirmDestructive(this, QStringLiteral("Remove this property?"),
        QStringLiteral("Its saved estimates and links are deleted. The property account and its transactions "
                       "are not changed."),
        QStringLiteral("Remove"), [self = QPointer<HomeValueView>(this)] {
            // The page may be destroyed while the question is open, so the answer is acted on only
            // if it still exists.
            if (self)
                self->removeSelected();
        });
}

void HomeValueView::removeSelected()
{
    if (!selected_)
        return;
    deleteProperty(store_, *selected_);
    // With no selection left, refresh() falls back to the first remaining property, and
    // showEditor() replaces the removed one's editor.
    selected_.reset();
    refresh();
}

} // namespace vesmor
