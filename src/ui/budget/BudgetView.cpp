/*
 * Builds one scrolling budget page and keeps it in step with the store. The constructor wires the
 * header and cards to handlers that open dialogs or write to the store, and no handler redraws
 * after a write. The page follows the store's revision signal instead, which leads through
 * reloadIfNeeded to reload, where plan, results and trend are read into members, and then to
 * showState, which hands those members to the widgets. Reloading waits while the page is hidden
 * and is skipped when month and revision are unchanged. The trend may arrive later than the rest
 * and is then taken in on its own.
 */
#include "budget/BudgetView.h"

#include "budget/BudgetAlertsView.h"
#include "budget/BudgetCard.h"
#include "budget/BudgetCategoryTable.h"
#include "budget/BudgetChanges.h"
#include "budget/BudgetCompareChart.h"
#include "budget/BudgetDrillSheet.h"
#include "budget/BudgetFigures.h"
#include "budget/BudgetHeader.h"
#include "budget/BudgetHistory.h"
#include "budget/BudgetIncomeCard.h"
#include "budget/BudgetIncomeSheet.h"
#include "budget/BudgetItemSheet.h"
#include "budget/BudgetOverviewCard.h"
#include "budget/BudgetPageLists.h"
#include "budget/BudgetPlanLoad.h"
#include "budget/BudgetTile.h"
#include "budget/BudgetTrendChart.h"
#include "budget/BudgetTypeSummaryView.h"
#include "core/Blanks.h"
#include "core/Money.h"
#include "database/BesideReading.h"
#include "store/AppStore.h"
#include "themes/ThemedText.h"
#include "widgets/Alerts.h"
#include "widgets/DialogMove.h"
#include "widgets/ReflowGrid.h"
#include "widgets/Typography.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// Below these widths a tile or a card would cut its figures; the page reflows instead.
constexpr int tileColumn = 170;
constexpr int cardColumn = 340;

// Lists each category of either month once, this month's first in page order, then those only the
// previous month had. With Rent and Food now and Food and Travel before, the result is Rent, Food,
// Travel. Without the second pass a category dropped this month would have no spending looked up
// for the comparison.
QStringList comparedCategories(const BudgetResult& current, const BudgetResult& previous)
{
    QStringList categories;
    for (const BudgetResult* result : {&current, &previous}) {
        for (const BudgetSection& section : result->sections) {
            for (const BudgetRow& row : section.rows) {
                if (!categories.contains(row.item.category))
                    categories.append(row.item.category);
            }
        }
    }
    return categories;
}

// Only exactly 1 takes the singular: 1 gives "1 amount", 3 gives "3 amounts", and 0 would also
// take the plural.
QString countText(int count, const QString& one, const QString& many)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

} // namespace

BudgetView::BudgetView(AppStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , month_(BudgetMonth::current())
{
    setObjectName(QStringLiteral("budgetView"));
    // The months are set by hand because the constructor ends with showState, which draws both
    // results before any reload has filled them.
    result_.month = month_;
    previous_.month = month_.previous();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("budgetScroll"));
    // The content follows the width of the viewport, so the grids inside get the narrow width to
    // reflow in. With the horizontal bar switched off, content that stayed wider could not be
    // reached by a bar.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes straight to the page's controls and lists, and the page scrolls to whichever has
    // the focus; the scroll area itself would be a stop that shows nothing.
    scroll_->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll_);

    auto* content = new QWidget(scroll_);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    // The content must be in the scroll area before buildTiles and buildTypeCard run, since both
    // take their parent from scroll_->widget().
    scroll_->setWidget(content);

    header_ = new BudgetHeader(content);
    column->addWidget(header_);
    column->addWidget(buildTiles());
    column->addWidget(buildTypeCard());

    // Side by side on a wide page, one above the other where each would be squeezed.
    auto* chartsRow = new ReflowGrid(2, cardColumn, 16, false);
    auto* overviewCard
        = new BudgetCard(QStringLiteral("Budget Overview"), QStringLiteral("chart.pie"), content);
    overview_ = new BudgetOverviewCard(overviewCard);
    overviewCard->body()->addWidget(overview_);
    auto* trendCard = new BudgetCard(
        QStringLiteral("Spending Trend"), QStringLiteral("chart.line.uptrend.xyaxis"), content);
    trendChart_ = new BudgetTrendChart(trendCard);
    trendCard->body()->addWidget(trendChart_);
    chartsRow->addWidget(overviewCard);
    chartsRow->addWidget(trendCard);
    column->addLayout(chartsRow);

    auto* compareCard = new BudgetCard(
        QStringLiteral("Last Month vs. This Month"), QStringLiteral("chart.bar.xaxis"), content);
    compareChart_ = new BudgetCompareChart(compareCard);
    compareCard->body()->addWidget(compareChart_);
    column->addWidget(compareCard);

    auto* categoryCard = new BudgetCard(
        QStringLiteral("Category Budgets"), QStringLiteral("list.bullet.rectangle"), content);
    categoryTable_ = new BudgetCategoryTable(categoryCard);
    categoryCard->body()->addWidget(categoryTable_);
    column->addWidget(categoryCard);

    auto* lowerRow = new ReflowGrid(2, cardColumn, 16, false);
    auto* incomeCard = new BudgetCard(QStringLiteral("Income"), QStringLiteral("banknote"), content);
    incomeCard_ = new BudgetIncomeCard(incomeCard);
    incomeCard->body()->addWidget(incomeCard_);
    lowerRow->addWidget(incomeCard);
    auto* alertsCard = new BudgetCard(QStringLiteral("Alerts"), QStringLiteral("bell"), content);
    alerts_ = new BudgetAlertsView(alertsCard);
    alertsCard->body()->addWidget(alerts_);
    lowerRow->addWidget(alertsCard);
    column->addLayout(lowerRow);
    column->addStretch();

    // All three sheets share one factory, which tells them apart by the type held in the variant.
    // Each kind still has its own sheet, so setting an item on one leaves the other two alone.
    itemSheet_ = new MovableSheet(this, [this](const QVariant& item) { return sheetFor(item); });
    drillSheet_ = new MovableSheet(this, [this](const QVariant& item) { return sheetFor(item); });
    incomeSheet_ = new MovableSheet(this, [this](const QVariant& item) { return sheetFor(item); });

    connect(header_, &BudgetHeader::monthChosen, this, &BudgetView::setMonth);
    connect(
        header_, &BudgetHeader::addRequested, this, [this] { presentItemSheet(BudgetItemSheetMode::add()); });
    connect(header_, &BudgetHeader::copyLastMonthRequested, this, &BudgetView::copyLastMonth);
    connect(header_, &BudgetHeader::saveTemplateRequested, this, &BudgetView::promptSaveTemplate);
    connect(header_, &BudgetHeader::applyTemplateRequested, this, &BudgetView::applyTemplate);
    // Nothing is redrawn here; the template list in the header changes once the store reports a
    // new revision and the plan is read again.
    connect(header_, &BudgetHeader::deleteTemplateRequested, this,
        [this](qint64 id) { deleteBudgetTemplate(store_, id); });

    // QSet::remove returns true only if the section was in the set, so one call both tests and
    // unfolds; otherwise the section is inserted and so folded. Folding changes no budget data,
    // which is why a redraw is enough and no reload is made.
    connect(categoryTable_, &BudgetCategoryTable::foldToggled, this, [this](const QString& section) {
        if (!collapsed_.remove(section))
            collapsed_.insert(section);
        showState();
    });
    // The new UUID makes every request a distinct target, even when the same category is chosen
    // twice in a row. From the table only the category is given; a choice in the overview card
    // gives only the group.
    connect(categoryTable_, &BudgetCategoryTable::drillRequested, this, [this](const QString& category) {
        presentDrill(BudgetDrillTarget {QUuid::createUuid(), std::nullopt, category});
    });
    connect(categoryTable_, &BudgetCategoryTable::editRequested, this,
        [this](const BudgetItem& item, qint64 cents) {
            presentItemSheet(BudgetItemSheetMode::edit(item, cents));
        });
    connect(categoryTable_, &BudgetCategoryTable::removeRequested, this, &BudgetView::confirmRemoveItem);
    connect(categoryTable_, &BudgetCategoryTable::addRequested, this,
        [this](const std::optional<QString>& category, std::optional<qint64> cents) {
            presentItemSheet(BudgetItemSheetMode::add(category, cents));
        });
    connect(categoryTable_, &BudgetCategoryTable::copyLastMonthRequested, this, &BudgetView::copyLastMonth);

    connect(overview_, &BudgetOverviewCard::groupChosen, this, [this](const QString& group) {
        presentDrill(BudgetDrillTarget {QUuid::createUuid(), group, std::nullopt});
    });
    connect(incomeCard_, &BudgetIncomeCard::addRequested, this,
        [this] { presentIncomeSheet(BudgetIncomeSheetMode::add()); });
    connect(incomeCard_, &BudgetIncomeCard::editRequested, this, [this](const BudgetIncomeSource& source) {
        presentIncomeSheet(BudgetIncomeSheetMode::edit(source));
    });
    connect(incomeCard_, &BudgetIncomeCard::removeRequested, this, &BudgetView::confirmRemoveIncome);

    // The first signal can make the whole page recompute, the second only completes a trend that
    // was still being read.
    connect(&store_, &AppStore::revisionChanged, this, &BudgetView::reloadIfNeeded);
    connect(&store_, &AppStore::readingBesideFinished, this, &BudgetView::takeInTrend);
    // Draws the page with an empty plan and empty results, so every widget has a defined state
    // before the first show event triggers the real reading.
    showState();
}

BudgetView::~BudgetView() = default;

// The tiles are made blank. showState fills them by position, so their order in tiles_ has to
// match the order of the figures from budgetSummaryTiles.
QWidget* BudgetView::buildTiles()
{
    auto* row = new QWidget(scroll_->widget());
    row->setObjectName(QStringLiteral("budgetTiles"));
    // Four in a row, two by two on a narrow page, so that no tile is pushed off the edge.
    auto* layout = new ReflowGrid(4, tileColumn, 12, true, row);
    for (int i = 0; i < 4; ++i) {
        auto* tile = new BudgetTile(row);
        tiles_.append(tile);
        layout->addWidget(tile);
    }
    return row;
}

// The card holds two alternatives, a hint for a budget without sections and the filled part with
// the figures. showState shows exactly one of them.
BudgetCard* BudgetView::buildTypeCard()
{
    auto* card = new BudgetCard(
        QStringLiteral("Budget by Type"), QStringLiteral("chart.bar.fill"), scroll_->widget());
    typeEmpty_ = new QLabel(
        QStringLiteral("Add budget categories to see your Fixed, Flexible and Non-Monthly spending."), card);
    setTextRole(typeEmpty_, TextRole::secondary);
    card->body()->addWidget(typeEmpty_);

    typeFilled_ = new QWidget(card);
    auto* column = new QVBoxLayout(typeFilled_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    // The amount and its caption sit in a widget of their own so that showState can hide both
    // together while the hint beside them stays.
    leftToBudgetBlock_ = new QWidget(typeFilled_);
    auto* left = new QVBoxLayout(leftToBudgetBlock_);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(2);
    leftToBudget_ = new QLabel(leftToBudgetBlock_);
    leftToBudget_->setObjectName(QStringLiteral("budgetLeftToBudget"));
    QFont big = styledFont(leftToBudget_->font(), TextStyle::title2);
    big.setBold(true);
    leftToBudget_->setFont(big);
    auto* caption = new QLabel(QStringLiteral("Left to budget"), leftToBudgetBlock_);
    caption->setToolTip(QStringLiteral("Expected income minus everything planned to spend this month"));
    setTextRole(caption, TextRole::secondary);
    left->addWidget(leftToBudget_);
    left->addWidget(caption);
    top->addWidget(leftToBudgetBlock_);
    top->addStretch();
    auto* hint = new QLabel(
        QStringLiteral(
            "Choose a type to see its categories. The tick shows how far through the month you are."),
        typeFilled_);
    hint->setWordWrap(true);
    setTextRole(hint, TextRole::secondary);
    top->addWidget(hint, 0, Qt::AlignBottom);
    column->addLayout(top);
    // Passing false asks for the full form, whose type headers open category tables. A row chosen
    // there drills with both its group and its category, unlike the other two ways into the drill
    // sheet.
    typeSummary_ = new BudgetTypeSummaryView(false, [this](const BudgetRow& row) {
        presentDrill(BudgetDrillTarget {QUuid::createUuid(), row.item.group, row.item.category});
    });
    column->addWidget(typeSummary_);
    card->body()->addWidget(typeFilled_);
    return card;
}

// The header is set at once because reloadIfNeeded does nothing on a hidden page. Until the page
// is shown again, month_ can therefore be ahead of the plan and results, which still belong to the
// month last loaded.
void BudgetView::setMonth(const BudgetMonth& month)
{
    if (month == month_)
        return;
    month_ = month;
    header_->setMonth(month);
    reloadIfNeeded();
}

// Names the state the page was computed from. A change of the month or of the revision alone gives
// a different string, and the separator keeps the two parts from running together.
QString BudgetView::reloadKey() const
{
    return month_.key() + QLatin1Char('|') + QString::number(store_.revision());
}

// Qt already counts the widget as visible when this event arrives, so the visibility test in
// reloadIfNeeded passes. Coming back to an unchanged page costs only the comparison of the keys.
void BudgetView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reloadIfNeeded();
}

void BudgetView::reloadIfNeeded()
{
    // A page out of sight waits until it is shown again; the category names change with every
    // reload of the store, which also raises the revision, so only a new key reloads.
    if (!isVisible() || reloadKey() == loadedKey_)
        return;
    reload();
}

void BudgetView::reload()
{
    // The key is stored before the reading starts, so a call of reloadIfNeeded that arrives
    // meanwhile with the same month and revision returns instead of starting a second reload.
    loadedKey_ = reloadKey();
    ++reloads_;
    // The order matters: both results are computed from the plan just read, and the spending
    // lookup after them needs the categories of both results.
    plan_ = loadBudgetPlan(store_);
    result_ = budgetResult(store_, plan_, month_);
    previous_ = budgetResult(store_, plan_, month_.previous());
    previousSpent_
        = spendingByBudgetCategory(store_, comparedCategories(result_, previous_), month_.previous(), plan_);
    // This has to come before showState, which passes trend_ and trendReading_ on to the chart.
    readTrend();
    showState();
}

// Pushes the kept members into the widgets without reading the plan or recomputing the results.
// The constructor, reload and the folding of a section all end here, so it must also cope with an
// empty result.
void BudgetView::showState()
{
    header_->setMonth(month_);
    header_->setTemplates(plan_.templates);
    const QList<BudgetTileFigures> figures = budgetSummaryTiles(result_);
    // The loop stops at the shorter of the two lists, so a differing count cannot index past
    // either end; tiles left over keep the figures they had.
    for (qsizetype i = 0; i < tiles_.size() && i < figures.size(); ++i)
        tiles_[i]->setFigures(figures[i]);

    const bool anySections = !result_.sections.isEmpty();
    typeEmpty_->setVisible(!anySections);
    typeFilled_->setVisible(anySections);
    // With no expected income, not even one cent, the amount left would merely be the planned sum
    // with a minus sign, so the block is hidden.
    leftToBudgetBlock_->setVisible(result_.expectedIncomeCents >= 1);
    // An expected income of 500000 cents and 420000 planned leave 80000. The difference can also
    // have no value; then the text comes from formatTotal, and the colour stays primary because
    // only a value below zero turns it negative.
    const std::optional<qint64> left = Money::difference(result_.expectedIncomeCents, result_.plannedCents);
    leftToBudget_->setText(left ? Money::formatWithSymbol(*left) : Money::formatTotal(left));
    setTextRole(leftToBudget_, left && *left < 0 ? TextRole::negative : TextRole::primary);
    typeSummary_->setResult(result_);

    // Counts are keyed by category name, so should a category appear in two rows, the later insert
    // replaces the earlier one and one entry remains.
    QHash<QString, int> subcategories;
    for (const BudgetRow& row : result_.allRows())
        subcategories.insert(
            row.item.category, budgetSubcategoryCount(store_, plan_, month_, row.item.category));
    categoryTable_->setContents(result_, subcategories, collapsed_);
    overview_->setResult(result_);
    trendChart_->setTrend(trend_);
    trendChart_->setReading(trendReading_);
    compareChart_->setMonths(result_, previous_, previousSpent_);
    incomeCard_->setResult(result_);
    alerts_->setResult(result_);
}

// Asks for the six-month trend of the shown month. If it is not at hand, trendReading_ becomes
// true and trend_ keeps its earlier points, so the chart receives those together with the reading
// flag.
void BudgetView::readTrend()
{
    // While its months are read beside the window the chart shows that it reads; the rest of the
    // page is there at once.
    const std::optional<QList<BudgetTrendPoint>> trend = budgetTrendAtHand(store_, plan_, month_, 6);
    trendReading_ = !trend;
    if (trend)
        trend_ = *trend;
}

// The signal does not say which reading finished. It is ignored unless the trend is awaited, and
// if the trend is still not at hand after another try, the page goes on waiting for the next
// signal. Once it has come, only the chart is updated, which spares the rest of the page a redraw.
void BudgetView::takeInTrend()
{
    if (!trendReading_)
        return;
    readTrend();
    if (trendReading_)
        return;
    trendChart_->setTrend(trend_);
    trendChart_->setReading(false);
}

// Builds the dialog that belongs to the type in the variant, using the month, plan and results the
// page holds at the moment of the call. A variant of any other type yields nullptr, so a new kind
// of sheet needs its own branch here.
QWidget* BudgetView::sheetFor(const QVariant& item)
{
    if (item.userType() == qMetaTypeId<BudgetItemSheetMode>()) {
        BudgetItemSheet::Context context;
        context.month = month_;
        context.categories = availableBudgetCategories(store_, plan_, month_);
        context.groups = budgetGroupNames(plan_);
        // Only this dialog suggests from the twelve months before: read when it opens, a page
        // that is only looked at never waits for them.
        context.history = budgetHistory(store_, month_);
        context.activeCategories = activeBudgetCategories(plan_, month_);
        context.knownCategories = store_.categoryNames();
        return new BudgetItemSheet(store_, item.value<BudgetItemSheetMode>(), context);
    }
    if (item.userType() == qMetaTypeId<BudgetDrillTarget>())
        return new BudgetDrillSheet(store_, item.value<BudgetDrillTarget>(), month_, result_.sections);
    if (item.userType() == qMetaTypeId<BudgetIncomeSheetMode>())
        return new BudgetIncomeSheet(
            store_, item.value<BudgetIncomeSheetMode>(), month_, incomeCategoryNames(store_));
    return nullptr;
}

// The three present methods only wrap their argument in a variant and set it on their sheet. The
// type wrapped here is what sheetFor tests, so it must be exactly one of those it knows.
void BudgetView::presentItemSheet(const BudgetItemSheetMode& mode)
{
    itemSheet_->setItem(QVariant::fromValue(mode));
}

void BudgetView::presentIncomeSheet(const BudgetIncomeSheetMode& mode)
{
    incomeSheet_->setItem(QVariant::fromValue(mode));
}

void BudgetView::presentDrill(const BudgetDrillTarget& target)
{
    drillSheet_->setItem(QVariant::fromValue(target));
}

void BudgetView::confirmRemoveItem(const BudgetItem& item)
{
    // The plan and month are copied because the question is answered later, when the page may have
    // reloaded or moved on. A question opened for March then still removes from March on, as its
    // button says, whatever month_ holds by then.
    const BudgetPlan plan = plan_;
    const BudgetMonth month = month_;
    confirmation_
        = confirmDestructive(this, QStringLiteral("Stop budgeting “") + item.category + QStringLiteral("”?"),
            QStringLiteral("Earlier months keep this category and its amounts."),
            QStringLiteral("Remove From ") + month.title() + QStringLiteral(" On"),
            [this, item, plan, month] { removeBudgetItem(store_, item, plan, month); });
}

void BudgetView::confirmRemoveIncome(const BudgetIncomeSource& source)
{
    // Copied for the same reason as in confirmRemoveItem; removing an income source takes no plan,
    // so the month is enough.
    const BudgetMonth month = month_;
    confirmation_
        = confirmDestructive(this, QStringLiteral("Stop planning “") + source.name + QStringLiteral("”?"),
            QStringLiteral("Earlier months keep this income and its amounts."),
            QStringLiteral("Remove From ") + month.title() + QStringLiteral(" On"),
            [this, source, month] { removeIncomeSource(store_, source, month); });
}

// The result has three cases: no value when the write failed, 0 when there was nothing to change,
// and otherwise the number of amounts copied. The last two each get their own status message.
void BudgetView::copyLastMonth()
{
    const std::optional<int> copied = copyPreviousBudget(store_, plan_, month_);
    // A failed write shows its own error; it must not read as "already matches".
    if (!copied)
        return;
    if (*copied != 0)
        store_.setStatusMessage(QStringLiteral("Copied ")
            + countText(*copied, QStringLiteral("amount"), QStringLiteral("amounts"))
            + QStringLiteral(" from ") + month_.previous().title() + QStringLiteral(" into ") + month_.title()
            + QLatin1Char('.'));
    else
        store_.setStatusMessage(month_.title() + QStringLiteral(" already matches ")
            + month_.previous().title() + QLatin1Char('.'));
}

// Whether later months are affected is decided by thisMonthOnly, which is passed through
// unchanged. No value ends the method without a status message, while 0 is reported as a template
// that changed nothing. A result of 2 reads "to 2 categories".
void BudgetView::applyTemplate(const BudgetTemplate& budgetTemplate, bool thisMonthOnly)
{
    const std::optional<int> changed
        = applyBudgetTemplate(store_, budgetTemplate, plan_, month_, thisMonthOnly);
    if (!changed)
        return;
    if (*changed != 0)
        store_.setStatusMessage(QStringLiteral("Applied “") + budgetTemplate.name + QStringLiteral("” to ")
            + countText(*changed, QStringLiteral("category"), QStringLiteral("categories"))
            + QLatin1Char('.'));
    else
        store_.setStatusMessage(QStringLiteral("The template “") + budgetTemplate.name
            + QStringLiteral("” changed nothing in ") + month_.title() + QLatin1Char('.'));
}

// The trimmed name is used for the template and for the message alike, so both show the same text.
// A name of blanks only is dropped without a message, and success is reported only when the save
// returned true.
void BudgetView::saveTemplate(const QString& name)
{
    const QString trimmed = Blanks::trimmed(name);
    if (trimmed.isEmpty())
        return;
    if (saveBudgetTemplate(store_, trimmed, plan_, month_))
        store_.setStatusMessage(QStringLiteral("Saved the ") + month_.title()
            + QStringLiteral(" budget as the template “") + trimmed + QStringLiteral("”."));
}

// Opens the prompt and returns at once; the saving happens later in the slot for accepted. Window
// modality blocks input to the page meanwhile, so the month cannot be switched there while a name
// is typed.
void BudgetView::promptSaveTemplate()
{
    auto* dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("saveTemplatePrompt"));
    dialog->setWindowTitle(QStringLiteral("Save as Template"));
    dialog->setWindowModality(Qt::WindowModal);
    // Closing destroys the dialog on either button, through deleteLater, so the name field still
    // exists when the accepted slot reads it. templatePrompt_ is a QPointer and becomes null by
    // itself afterwards.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(QStringLiteral("Save as Template"), dialog);
    setTextStyle(title, TextStyle::headline);
    auto* message = new QLabel(
        QStringLiteral("Saves this month's category amounts, so you can apply them to any month later."),
        dialog);
    message->setWordWrap(true);
    auto* name = new QLineEdit(dialog);
    name->setPlaceholderText(QStringLiteral("Template name"));
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* save = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // As the default button, Save is also triggered by Return in the name field.
    save->setDefault(true);
    column->addWidget(title);
    column->addWidget(message);
    column->addWidget(name);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // With the page as context object, Qt drops this connection if the page is destroyed first, so
    // the lambda never runs on a dead page.
    connect(dialog, &QDialog::accepted, this, [this, name] { saveTemplate(name->text()); });
    templatePrompt_ = dialog;
    dialog->open();
    name->setFocus();
}

} // namespace vesmor
