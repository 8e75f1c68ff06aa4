/*
 * Edits a report configuration in a sheet and hands the result to a callback on OK. The edits land
 * in state_, which the four choice models are given by reference and which the other widgets write
 * to through their signals. One search field serves all the tabs: showTab makes a tab current in
 * state_, takes the search text from there and refreshes the lists. state_ has to be loaded before
 * the models and widgets are built, because they read their first contents from it.
 */
#include "reports/ReportCustomizeSheet.h"

#include "reports/ReportFilterModels.h"
#include "reports/ReportStyle.h"
#include "reports/ReportTable.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/DateFilterMenu.h"
#include "widgets/DialogMove.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// What the lists keep in a short window; at the sheet's own height they have about 300.
constexpr int shortestLists = 160;

QLabel* caption(const QString& text, QWidget* parent)
{
    QLabel* label = ReportStyle::secondary(text, parent);
    setTextStyle(label, TextStyle::caption);
    label->setWordWrap(true);
    return label;
}

// Ticks are the only choice made in these views, so selection and text editing are off. Turning
// off the edit triggers does not stop ticking, since a view offers the mouse or key event to its
// delegate before it looks at the triggers.
template<class View> void prepareChoiceView(View* view)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setItemDelegate(newReportCellDelegate(view));
}

} // namespace

ReportCustomizeSheet::ReportCustomizeSheet(
    AppStore& store, const ReportConfig& original, bool calendarMode, OnApply onApply, QWidget* parent)
    : QWidget(parent)
    , state_(original)
    , onApply_(std::move(onApply))
{
    setObjectName(QStringLiteral("reportCustomizeSheet"));
    setSheetSize(this, {580, 660});
    // Loading comes before the models because they take their first rows while they are being
    // constructed.
    state_.load(store);
    accounts_ = new AccountChoiceModel(state_, this);
    categories_ = new CategoryChoiceModel(state_, this);
    // The same class serves tags and payees: each model gets the list it offers and the set its
    // ticks go into, both held by state_.
    tags_ = new TextChoiceModel(state_, state_.tagList, state_.selTags, this);
    payees_ = new TextChoiceModel(state_, state_.payeeList, state_.selPayees, this);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(12);
    stack->addWidget(header(calendarMode));
    tabBar_ = new QTabBar(this);
    tabBar_->setObjectName(QStringLiteral("filterTabs"));
    tabBar_->setAccessibleName(QStringLiteral("Filter type"));
    tabBar_->setExpanding(true);
    tabBar_->setDocumentMode(true);
    // Tabs go in by the order of state_.tabs(), since showTab turns a bar position back into a tab
    // by indexing that same list.
    for (ReportCustomization::Tab tab : state_.tabs())
        tabBar_->addTab(ReportCustomization::tabTitle(tab));
    // A single tab leaves nothing to switch between, so the bar hides; showTab(0) below still
    // opens that tab's page.
    tabBar_->setVisible(state_.tabs().size() >= 2);
    stack->addWidget(tabBar_);
    stack->addWidget(searchRow());
    pages_ = new QStackedWidget(this);
    pages_->setMinimumHeight(shortestLists);
    // The pages must be added in the numeric order of ReportCustomization::Tab, because showTab
    // uses the tab's value as the page index.
    pages_->addWidget(accountsTab());
    pages_->addWidget(categoriesTab());
    pages_->addWidget(tagsTab());
    pages_->addWidget(payeesTab());
    stack->addWidget(pages_, 1);
    stack->addWidget(bottomBar());
    // Connected only now because adding the first tab to a bar emits currentChanged, which would
    // run showTab before the search field and the pages exist. The first tab is therefore shown by
    // an explicit call.
    connect(tabBar_, &QTabBar::currentChanged, this, &ReportCustomizeSheet::showTab);
    showTab(0);
}

// Changes the wording only; state_ is left alone. In calendar mode there is no name field, and
// since name_ and nameNote_ are created together, testing the one covers both.
void ReportCustomizeSheet::nameAsGraph()
{
    if (!name_)
        return;
    name_->setPlaceholderText(QStringLiteral("Graph name"));
    name_->setAccessibleName(QStringLiteral("Graph name"));
    nameNote_->setText(
        QStringLiteral("Change the name to save this graph and find it again under Custom Graphs."));
}

QWidget* ReportCustomizeSheet::header(bool calendarMode)
{
    auto* box = new QWidget(this);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    // This branch returns before the name, its note and the date menu are made, so name_,
    // nameNote_ and dates_ stay null in calendar mode.
    if (calendarMode) {
        auto* title = new QLabel(QStringLiteral("Customize Calendar"), box);
        setTextStyle(title, TextStyle::title3);
        stack->addWidget(title);
        stack->addWidget(
            caption(QStringLiteral("Choose which accounts, categories, tags and payees the calendar shows. "
                                   "Balances count the chosen accounts."),
                box));
        return box;
    }
    name_ = new QLineEdit(state_.name, box);
    name_->setObjectName(QStringLiteral("reportName"));
    name_->setPlaceholderText(QStringLiteral("Report name"));
    name_->setAccessibleName(QStringLiteral("Report name"));
    name_->setFont(styledFont(name_->font(), TextStyle::title3));
    // Each change of the text goes straight into state_, so apply has nothing to collect from the
    // field.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) { state_.name = text; });
    stack->addWidget(name_);
    nameNote_ = caption(
        QStringLiteral("Change the name to save this report and find it again under Saved Reports."), box);
    stack->addWidget(nameNote_);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("Date Range:"), box));
    dates_ = new DateFilterMenu(box);
    // The range is filled in before the signal is connected, so setting it cannot run the handler
    // that writes to state_.
    dates_->setValues(state_.option, state_.from, state_.to);
    // All three values are copied on any change, which keeps the option and its two dates in
    // state_ in step with the menu.
    connect(dates_, &DateFilterMenu::changed, this, [this] {
        state_.option = dates_->option();
        state_.from = dates_->from();
        state_.to = dates_->to();
    });
    dateRow->addWidget(dates_);
    dateRow->addStretch(1);
    stack->addLayout(dateRow);
    return box;
}

QWidget* ReportCustomizeSheet::searchRow()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("searchRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(6, 6, 6, 6);
    auto* glass = new QLabel(row);
    line->addWidget(glass);
    search_ = new QLineEdit(row);
    search_->setObjectName(QStringLiteral("filterSearch"));
    // The row paints the rounded field around glyph, text and button, so the line edit gives up
    // its own frame and, on macOS, its focus ring.
    search_->setFrame(false);
    search_->setAttribute(Qt::WA_MacShowFocusRect, false);
    line->addWidget(search_, 1);
    clear_ = new QToolButton(row);
    clear_->setAutoRaise(true);
    clear_->setAccessibleName(QStringLiteral("Clear search"));
    clear_->setToolTip(QStringLiteral("Clear search"));
    clear_->setVisible(false);
    line->addWidget(clear_);
    connect(search_, &QLineEdit::textChanged, this, &ReportCustomizeSheet::searchChanged);
    // Clearing goes through the line edit so that textChanged fires, and searchChanged then
    // updates state_, the lists and this button.
    connect(clear_, &QToolButton::clicked, search_, &QLineEdit::clear);
    // Pixmaps do not follow the palette, so both glyphs are drawn again in the current colour on a
    // restyle.
    const auto restyle = [row, glass, this] {
        const QColor secondary = ThemePaint::secondaryText(ThemeStore::shared().effective(), row->palette());
        glass->setPixmap(
            Glyphs::pixmap(QStringLiteral("magnifyingglass"), secondary, 14, devicePixelRatioF()));
        clear_->setIcon(
            QIcon(Glyphs::pixmap(QStringLiteral("xmark.circle.fill"), secondary, 14, devicePixelRatioF())));
        QColor fill = row->palette().color(QPalette::WindowText);
        fill.setAlphaF(0.10f);
        // HexArgb keeps the alpha in the colour's name; the plain form would drop it and fill the
        // row with the solid text colour. The #searchRow selector keeps the background off the
        // widgets inside the row.
        row->setStyleSheet(QStringLiteral("#searchRow { background: %1; border-radius: 6px; }")
                               .arg(fill.name(QColor::HexArgb)));
    };
    onThemeRestyle(row, [restyle](const Theme&) { restyle(); });
    restyle();
    return row;
}

QWidget* ReportCustomizeSheet::accountsTab()
{
    accountsView_ = new QTreeView(this);
    accountsView_->setObjectName(QStringLiteral("accountChoices"));
    accountsView_->setModel(accounts_);
    prepareChoiceView(accountsView_);
    accountsView_->setItemsExpandable(false);
    accountsView_->setRootIsDecorated(false);
    accountsView_->setIndentation(18);
    accountsView_->setUniformRowHeights(true);
    // A stretching last section would override the fixed 150 of the type column; the name column
    // takes the spare width instead.
    accountsView_->header()->setStretchLastSection(false);
    accountsView_->header()->setSectionResizeMode(AccountChoiceModel::name, QHeaderView::Stretch);
    accountsView_->header()->setSectionResizeMode(AccountChoiceModel::type, QHeaderView::Fixed);
    accountsView_->header()->resizeSection(AccountChoiceModel::type, 150);
    accountsView_->header()->setSectionsClickable(false);
    accountsView_->expandAll();
    // A model reset makes the tree forget which rows were open, and with expanding turned off the
    // user could not open them again.
    connect(accounts_, &QAbstractItemModel::modelReset, accountsView_, &QTreeView::expandAll);
    return accountsView_;
}

QWidget* ReportCustomizeSheet::categoriesTab()
{
    auto* box = new QWidget(this);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    categoriesView_ = new QTableView(box);
    categoriesView_->setObjectName(QStringLiteral("categoryChoices"));
    categoriesView_->setModel(categories_);
    prepareReportList(categoriesView_);
    // Runs after prepareReportList so that the delegate, selection and editing settings made here
    // are the ones that hold.
    prepareChoiceView(categoriesView_);
    categoriesView_->setFrameShape(QFrame::StyledPanel);
    QHeaderView* header = categoriesView_->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);
    header->setSectionResizeMode(CategoryChoiceModel::name, QHeaderView::Stretch);
    header->setSectionResizeMode(CategoryChoiceModel::tax, QHeaderView::Fixed);
    header->resizeSection(CategoryChoiceModel::tax, 40);
    header->setSectionResizeMode(CategoryChoiceModel::taxForm, QHeaderView::Fixed);
    header->resizeSection(CategoryChoiceModel::taxForm, 120);
    stack->addWidget(categoriesView_);
    return box;
}

// Builds the list used for both tags and payees, with a label over its viewport that shows while
// the model has no rows. The label is returned through nothing, which must not be null.
QListView* ReportCustomizeSheet::checkList(TextChoiceModel* model, QWidget* parent, QLabel** nothing)
{
    auto* list = new QListView(parent);
    list->setModel(model);
    prepareChoiceView(list);
    list->setUniformItemSizes(true);
    *nothing = ReportStyle::secondary(QStringLiteral("Nothing to show"), list->viewport());
    (*nothing)->setObjectName(QStringLiteral("nothingToShow"));
    (*nothing)->move(8, 8);
    (*nothing)->adjustSize();
    // The label pointer itself is captured, because the parameter nothing is gone by the time a
    // later reset runs this.
    const auto showNothing = [model, label = *nothing] { label->setVisible(model->rowCount() == 0); };
    // Watching resets is enough, since refresh is the one place where a TextChoiceModel changes
    // its rows after construction.
    connect(model, &QAbstractItemModel::modelReset, list, showNothing);
    showNothing();
    return list;
}

QWidget* ReportCustomizeSheet::tagsTab()
{
    auto* box = new QWidget(this);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Include only transactions with"), box));
    tagMatching_ = new QComboBox(box);
    tagMatching_->setAccessibleName(QStringLiteral("Tag matching"));
    // Each item carries the value for matchAllTags as its data, so the handler does not depend on
    // positions. The initial index below does: Any must stay at 0 and All at 1.
    tagMatching_->addItem(QStringLiteral("Any"), false);
    tagMatching_->addItem(QStringLiteral("All"), true);
    tagMatching_->setFixedWidth(80);
    tagMatching_->setCurrentIndex(state_.matchAllTags ? 1 : 0);
    connect(tagMatching_, &QComboBox::currentIndexChanged, this,
        [this] { state_.matchAllTags = tagMatching_->currentData().toBool(); });
    row->addWidget(tagMatching_);
    row->addWidget(new QLabel(QStringLiteral("of the selected tags"), box));
    row->addStretch(1);
    stack->addLayout(row);
    tagsView_ = checkList(tags_, box, &noTags_);
    tagsView_->setObjectName(QStringLiteral("tagChoices"));
    stack->addWidget(tagsView_, 1);
    return box;
}

QWidget* ReportCustomizeSheet::payeesTab()
{
    auto* box = new QWidget(this);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(new QLabel(QStringLiteral("Include only transactions with these selected payees"), box));
    payeesView_ = checkList(payees_, box, &noPayees_);
    payeesView_->setObjectName(QStringLiteral("payeeChoices"));
    stack->addWidget(payeesView_, 1);
    return box;
}

QWidget* ReportCustomizeSheet::bottomBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Select:"), bar));
    all_ = new QPushButton(QStringLiteral("All"), bar);
    none_ = new QPushButton(QStringLiteral("None"), bar);
    row->addWidget(all_);
    row->addWidget(none_);
    includeHidden_ = new QCheckBox(QStringLiteral("Include Hidden"), bar);
    includeHidden_->setChecked(state_.includeHidden());
    row->addSpacing(12);
    row->addWidget(includeHidden_);
    row->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), bar);
    ok_ = new QPushButton(QStringLiteral("OK"), bar);
    ok_->setDefault(true);
    row->addWidget(cancel_);
    row->addWidget(ok_);
    // All and None change ticks rather than rows, so the models only announce new check states and
    // the lists keep their place.
    connect(all_, &QPushButton::clicked, this, [this] {
        state_.selectAll();
        ticksChanged();
    });
    connect(none_, &QPushButton::clicked, this, [this] {
        state_.selectNone();
        ticksChanged();
    });
    // The account tree is rebuilt here, not just told of new ticks, because its rows come from the
    // accounts state_ counts as visible.
    connect(includeHidden_, &QCheckBox::toggled, this, [this](bool on) {
        state_.setIncludeHidden(on);
        accounts_->refresh();
    });
    connect(cancel_, &QPushButton::clicked, this, &ReportCustomizeSheet::cancel);
    connect(ok_, &QPushButton::clicked, this, &ReportCustomizeSheet::apply);
    return bar;
}

// Brings the search field, the page and the lists in line with the tab at a bar position. A tab
// bar reports -1 when it has no current tab, so positions outside the list are ignored.
void ReportCustomizeSheet::showTab(int position)
{
    const QList<ReportCustomization::Tab> tabs = state_.tabs();
    if (position < 0 || position >= tabs.size())
        return;
    const ReportCustomization::Tab tab = tabs.at(position);
    // Must come first: the search text and the rows read below are those state_ gives for its
    // current tab.
    state_.setTab(tab);
    {
        // Without the blocker setText would run searchChanged, which would write the text back and
        // refresh the lists a second time. Since that slot is skipped, the clear button is updated
        // by hand below.
        const QSignalBlocker quiet(search_);
        search_->setText(state_.search());
    }
    search_->setPlaceholderText(QStringLiteral("Search ") + ReportCustomization::tabTitle(tab));
    clear_->setVisible(!search_->text().isEmpty());
    // The page follows the tab's value, not its position in the bar, because state_.tabs() need
    // not offer every tab. Were only categories and payees offered, payees would sit at position 1
    // but has to open page 3.
    pages_->setCurrentIndex(int(tab));
    includeHidden_->setVisible(tab == ReportCustomization::Tab::accounts);
    refreshLists();
}

void ReportCustomizeSheet::searchChanged()
{
    state_.setSearch(search_->text());
    clear_->setVisible(!search_->text().isEmpty());
    refreshLists();
}

// Resets the models of the hidden pages too. The resets also trigger the handlers that reopen the
// account tree and show or hide the empty-list labels.
void ReportCustomizeSheet::refreshLists()
{
    accounts_->refresh();
    categories_->refresh();
    tags_->refresh();
    payees_->refresh();
}

// Unlike refreshLists this leaves the rows alone, so open branches and scroll positions survive.
void ReportCustomizeSheet::ticksChanged()
{
    accounts_->ticksChanged();
    categories_->ticksChanged();
    tags_->ticksChanged();
    payees_->ticksChanged();
}

// The callback may be empty, in which case OK only closes. It is called before the dismissal,
// while the sheet is still open.
void ReportCustomizeSheet::apply()
{
    const ReportConfig applied = state_.apply();
    if (onApply_)
        onApply_(applied);
    dialogDismiss(this);
}

// Leaves without calling onApply_, so the edits held in state_ are not handed over.
void ReportCustomizeSheet::cancel()
{
    dialogDismiss(this);
}

// A default button answers Return only through QDialog, and this sheet is a plain QWidget, so it
// treats Return and Enter as OK itself. They arrive here when the focused child has not accepted
// them.
void ReportCustomizeSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        apply();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vesmor
