/*
 * Ties the theme list, the editing controls, the preview and the buttons to one settings model,
 * whose draft is the working copy they show. A user's action changes the model first, and
 * refresh() then writes the model's state back into the widgets. Changes reported by the store
 * take shorter paths that leave the controls and the preview alone. Since refresh() also sets the
 * list's current row and the follow box, showingDraft_ and a signal blocker keep those writes from
 * being taken for the user's choices.
 */
#include "settings/ThemeSettingsView.h"

#include "settings/ThemeEditorControls.h"
#include "settings/ThemeList.h"
#include "settings/ThemePreview.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/Alerts.h"
#include "widgets/Glyphs.h"
#include "widgets/ProminentButton.h"
#include "widgets/Typography.h"
#include "widgets/WheelGuard.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vesmor {

namespace {
constexpr int listWidth = 250;
constexpr int columnSpacing = 14;
constexpr int columnMargin = 16;
} // namespace

ThemeSettingsView::ThemeSettingsView(ThemeStore& themes, QWidget* parent)
    : QWidget(parent)
    , themes_(themes)
    , model_(themes)
{
    setObjectName(QStringLiteral("themeSettings"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildList());
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedWidth(1);
    row->addWidget(divider);
    row->addWidget(buildEditor(), 1);

    // What the pane reads from the store directly (the list, the in-use sign, the rules of the
    // buttons) follows changes made elsewhere; the working copy does not.
    connect(&themes_, &ThemeStore::changed, this, [this] {
        // The rows are brought up to date first, as the draft's row is looked up among them.
        listModel_->refresh();
        showDraftInList();
        refreshButtons();
    });
    connect(&themes_, &ThemeStore::currentChanged, this, [this] {
        model_.themeInUseChanged();
        showMessage();
    });
    // The mark is a pixmap with its colour baked in, so it has to be made again when the theme
    // changes.
    onThemeRestyle(this, [this](const Theme&) { paintMessageMark(); });
    // Reaches into widgets of both halves, so it can run only after buildList() and buildEditor().
    refresh();
}

ThemeSettingsView::~ThemeSettingsView() = default;

QWidget* ThemeSettingsView::buildList()
{
    listModel_ = new ThemeListModel(themes_, this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("themeList"));
    list_->setAccessibleName(ThemeSettingsModel::listAccessibleLabel());
    // setModel() gives the view a new selection model, so the connection to selectionModel() has
    // to come later. It also connects the view to the model's reset before showDraftInList() is
    // connected, so the view has cleared its old state by the time the row is chosen again.
    list_->setModel(listModel_);
    // The view does not take ownership of a delegate; the parent given here is what deletes it.
    list_->setItemDelegate(new ThemeListDelegate(list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFixedWidth(listWidth);
    list_->setFrameShape(QFrame::NoFrame);
    // Title rows are taller than theme rows, so the view must ask for the height of each row.
    list_->setUniformItemSizes(false);
    list_->setMouseTracking(true);
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &ThemeSettingsView::listSelectionChanged);
    // A theme added or removed rebuilds the rows, which drops the selection.
    connect(listModel_, &QAbstractItemModel::modelReset, this, &ThemeSettingsView::showDraftInList);
    return list_;
}

QWidget* ThemeSettingsView::buildEditor()
{
    // The message and the buttons stay under the scrolling editor, in view on a short window:
    // choosing a theme in the list takes "Use This Theme" to take effect.
    auto* pane = new QWidget(this);
    auto* paneColumn = new QVBoxLayout(pane);
    paneColumn->setContentsMargins(0, 0, 0, 0);
    paneColumn->setSpacing(0);
    auto* scroll = new QScrollArea(pane);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* editor = new QWidget(scroll);
    auto* column = new QVBoxLayout(editor);
    column->setContentsMargins(columnMargin, columnMargin, columnMargin, columnMargin);
    column->setSpacing(columnSpacing);

    // The controls reach the working copy through this function and change it in place; the edited
    // signal then tells the view to catch up.
    controls_ = new ThemeEditorControls([this]() -> Theme& { return model_.draft(); }, editor);
    column->addWidget(controls_->nameField());

    builtInNote_ = new QLabel(ThemeSettingsModel::builtInNote(), editor);
    builtInNote_->setWordWrap(true);
    setTextStyle(builtInNote_, TextStyle::caption);
    setTextRole(builtInNote_, TextRole::secondary);
    column->addWidget(builtInNote_);

    follow_ = new QCheckBox(ThemeSettingsModel::followLabel(), editor);
    column->addWidget(follow_);
    // Only the buttons depend on this box here, so a full refresh() is not needed.
    connect(follow_, &QCheckBox::toggled, this, [this](bool on) {
        model_.setFollowDraft(on);
        refreshButtons();
    });

    preview_ = new ThemePreview(editor);
    column->addWidget(preview_);
    column->addWidget(controls_->appearancePicker());
    for (ThemeEditor::Group group : {ThemeEditor::Group::colors, ThemeEditor::Group::layout,
             ThemeEditor::Group::tint, ThemeEditor::Group::chart})
        column->addWidget(controls_->group(group));

    column->addStretch();
    // The layout is in place before the scroll area takes the widget over, as QScrollArea requires
    // for its size to be worked out.
    scroll->setWidget(editor);
    WheelGuard::install(editor);
    paneColumn->addWidget(scroll, 1);

    auto* footer = new QWidget(pane);
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(columnMargin, columnSpacing, columnMargin, columnMargin);
    footerColumn->setSpacing(columnSpacing);
    messageRow_ = new QWidget(footer);
    auto* messageLine = new QHBoxLayout(messageRow_);
    messageLine->setContentsMargins(0, 0, 0, 0);
    messageLine->setSpacing(6);
    messageMark_ = new QLabel(messageRow_);
    message_ = new QLabel(messageRow_);
    message_->setObjectName(QStringLiteral("themeMessage"));
    // Keeps characters such as < in a message from being read as markup.
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    setTextStyle(message_, TextStyle::callout);
    // Reads the palette of message_ and fills messageMark_, so both labels must exist, and the
    // text style is set before it.
    paintMessageMark();
    messageLine->addWidget(messageMark_, 0, Qt::AlignTop);
    messageLine->addWidget(message_, 1);
    footerColumn->addWidget(messageRow_);
    footerColumn->addWidget(buildButtons(footer));
    paneColumn->addWidget(footer);

    // refresh() calls sync() on the same controls, so a sync() that emitted edited would lead
    // straight back here.
    connect(controls_, &ThemeEditorControls::edited, this, &ThemeSettingsView::refresh);
    return pane;
}

QWidget* ThemeSettingsView::buildButtons(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 4, 0, 0);
    delete_ = new QPushButton(ThemeSettingsModel::deleteButton(), bar);
    revert_ = new QPushButton(ThemeSettingsModel::revertButton(), bar);
    saveAsNew_ = new QPushButton(ThemeSettingsModel::saveAsNewButton(), bar);
    save_ = new QPushButton(ThemeSettingsModel::saveButton(), bar);
    // Made without a text: the title depends on the draft and is set by refreshButtons().
    use_ = new QPushButton(bar);
    use_->setObjectName(QStringLiteral("useTheme"));
    setProminent(use_);
    // No button answers Return: typing a name must not save or apply anything.
    for (QPushButton* button : {delete_, revert_, saveAsNew_, save_, use_})
        button->setAutoDefault(false);
    row->addWidget(delete_);
    row->addStretch();
    row->addWidget(revert_);
    row->addWidget(saveAsNew_);
    row->addWidget(save_);
    row->addWidget(use_);

    connect(delete_, &QPushButton::clicked, this, &ThemeSettingsView::confirmDelete);
    connect(revert_, &QPushButton::clicked, this, [this] {
        model_.revert();
        refresh();
    });
    // The model acts first and returns the messages; announce() then shows the result and has them
    // spoken.
    connect(saveAsNew_, &QPushButton::clicked, this, [this] { announce(model_.saveAsNew()); });
    connect(save_, &QPushButton::clicked, this, [this] { announce(model_.save()); });
    connect(use_, &QPushButton::clicked, this, [this] { announce(model_.apply()); });
    return bar;
}

void ThemeSettingsView::showEvent(QShowEvent* event)
{
    // The Settings window is made before the tab is ever looked at; the working copy starts
    // from the theme in use when the user first sees the tab, not when the window was made.
    if (!shownOnce_) {
        // Later visits to the tab skip this, so a working copy with unsaved edits survives
        // switching away and back.
        shownOnce_ = true;
        model_.begin();
        refresh();
    }
    QWidget::showEvent(event);
}

void ThemeSettingsView::paintMessageMark()
{
    // Uses the text colour of the message so that mark and text match, and the device pixel ratio
    // so that the mark stays sharp on dense screens.
    messageMark_->setPixmap(Glyphs::pixmap(QStringLiteral("checkmark.circle"),
        message_->palette().color(QPalette::WindowText), 16, devicePixelRatioF()));
}

void ThemeSettingsView::selectTheme(const QString& id)
{
    // Goes through the selection model, so listSelectionChanged() loads the theme just as for a
    // click. An unknown id changes nothing.
    const QModelIndex row = listModel_->indexOf(id);
    if (row.isValid())
        list_->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
}

void ThemeSettingsView::listSelectionChanged()
{
    if (showingDraft_)
        return;
    // With no current row, or on a title row, the id comes back empty and the draft is left alone.
    const QString id = list_->currentIndex().data(ThemeListModel::idRole).toString();
    // Unsaved edits of the previous theme are dropped without asking.
    if (!id.isEmpty() && model_.select(id))
        refresh();
}

void ThemeSettingsView::confirmDelete()
{
    // One confirmation at a time: a second click does nothing while the box exists. The pointer is
    // a QPointer and turns null when the box is destroyed, which allows the next one.
    if (confirmation_)
        return;
    confirmation_ = confirmDestructive(this, model_.deleteTitle(), ThemeSettingsModel::deleteMessage(),
        ThemeSettingsModel::deleteConfirmButton(), [this] {
            model_.deleteDraft();
            refresh();
        });
}

void ThemeSettingsView::announce(const QStringList& messages)
{
    // Comes first so that the message row is already visible and filled when the alerts go out.
    refresh();
    for (const QString& text : messages) {
        if (text.isEmpty())
            continue;
        // The label's text is the model's single message, while several may have to be spoken, so
        // each is set as the accessible name just before its alert. For a list of one text and one
        // empty string, one alert is sent.
        message_->setAccessibleName(text);
        QAccessibleEvent event(message_, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
        Q_EMIT announced(text);
    }
}

void ThemeSettingsView::refresh()
{
    const Theme& draft = model_.draft();
    controls_->sync();
    builtInNote_->setVisible(draft.builtIn);
    follow_->setVisible(model_.hasPair());
    {
        // setChecked() would otherwise emit toggled and send the value back to the model as if the
        // user had clicked. The braces end the blocking right after the call.
        const QSignalBlocker quiet(follow_);
        follow_->setChecked(model_.followDraft());
    }
    preview_->setTheme(draft);
    showMessage();
    // This may reset the rows and lose the selection, so the draft's row is chosen after it.
    listModel_->refresh();
    showDraftInList();
    refreshButtons();
}

void ThemeSettingsView::showMessage()
{
    message_->setText(model_.message());
    // Hides the mark together with the text, and the footer closes up when there is nothing to
    // say.
    messageRow_->setVisible(!model_.message().isEmpty());
}

void ThemeSettingsView::refreshButtons()
{
    delete_->setVisible(model_.showsDelete());
    revert_->setVisible(model_.showsRevert());
    saveAsNew_->setEnabled(model_.saveAsNewEnabled());
    // Save has two separate states: it may be shown but disabled, whereas delete and revert are
    // simply hidden when they do not apply.
    save_->setVisible(model_.showsSave());
    save_->setEnabled(model_.saveEnabled());
    use_->setText(model_.useButtonTitle());
    use_->setEnabled(model_.useEnabled());
}

void ThemeSettingsView::showDraftInList()
{
    // Showing the working copy's row is not the user choosing it.
    showingDraft_ = true;
    // The selection model emits currentChanged during the call itself, so the flag needs to be set
    // only until the end of this method.
    const QModelIndex row = listModel_->indexOf(model_.draft().id);
    if (row.isValid()) {
        list_->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        list_->scrollTo(row);
    } else {
        // The draft has no row of its own in the list, so none is highlighted. This clears the
        // selection but not the view's current index.
        list_->selectionModel()->clearSelection();
    }
    showingDraft_ = false;
}

} // namespace vesmor
