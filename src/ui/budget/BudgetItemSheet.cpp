/*
 * Shows and edits a budget draft: the widgets report each change to draft_, and syncView() then
 * writes the draft's state back into them. The draft decides amounts, suggestions, subcategory
 * lines and errors, while the sheet only chooses what is visible and how it is worded. Because
 * writing to a widget can fire the same signals as a user's click, syncing_ is set during that
 * pass and the handlers exposed to it return early. The constructor has to create the widgets
 * through the build functions before its first syncView(). Saving goes through the draft too, and
 * the sheet closes only when that succeeds.
 */
#include "budget/BudgetItemSheet.h"

#include "budget/BudgetPaint.h"
#include "budget/BudgetWidgets.h"
#include "core/Money.h"
#include "editor/CalcField.h"
#include "themes/ThemedText.h"
#include "widgets/CategoryChooser.h"
#include "widgets/DialogMove.h"
#include "widgets/FittedScrollArea.h"
#include "widgets/SheetKeys.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"
#include "widgets/ValidationMessageView.h"
#include "widgets/WheelGuard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

// Past this the subcategory lines scroll inside their box.
constexpr int linesMaxHeight = 200;

// Flexible leaves the switch and takes the last return, so a value outside the enum would also get
// that text. With no default label, compilers can warn when a new cost type is added but not
// handled.
QString costTypeNote(BudgetCostType type)
{
    switch (type) {
    case BudgetCostType::fixed:
        return QStringLiteral("The same bill every month, like rent, a mortgage or insurance.");
    case BudgetCostType::nonMonthly:
        return QStringLiteral("Costs that come less often than monthly, like annual fees, gifts or repairs.");
    case BudgetCostType::flexible:
        break;
    }
    return QStringLiteral("Spending that goes up and down, like groceries, gas or dining out.");
}

// The rounded, faintly tinted box behind the usual-spending figures.
class SuggestionBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The colour is taken from the palette at each paint rather than stored, so the tint follows a
    // palette change. An alpha of 0.08 leaves the figures on top readable.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = BudgetPaint::secondaryText(palette());
        fill.setAlphaF(0.08f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

// The order matters: the draft comes first because the build functions read it, then the widgets,
// then the width measured from the finished layout, and last the first syncView(), which uses
// nearly everything made before it.
BudgetItemSheet::BudgetItemSheet(
    AppStore& store, const BudgetItemSheetMode& mode, Context context, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , draft_(mode, std::move(context))
{
    setObjectName(QStringLiteral("budgetItemSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto* title = new QLabel(
        draft_.isEdit() ? QStringLiteral("Edit Budget") : QStringLiteral("Add Budget Category"), this);
    setTextStyle(title, TextStyle::title2);
    column->addWidget(title);
    // In a short window the body scrolls between the title and the buttons; squeezed, its
    // wrapped notes and menus would be drawn over one another.
    auto* scroll = new FittedScrollArea(this);
    scroll->setObjectName(QStringLiteral("budgetSheetBody"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling, anything wider than the viewport would be cut off, which is why
    // the body's least width is part of the sheet's width below.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(column->spacing());
    bodyColumn->addWidget(buildForm());
    bodyColumn->addWidget(buildSubcategoryChoice());
    bodyColumn->addWidget(buildSuggestion());

    // Amount and hint share one box so that syncView() can hide both at once when the separate
    // lines take their place. Adding the box to bodyColumn later makes it a child of the body.
    amountBox_ = new QWidget(this);
    auto* amountColumn = new QVBoxLayout(amountBox_);
    amountColumn->setContentsMargins(0, 0, 0, 0);
    amountColumn->setSpacing(4);
    amount_ = new CalcField(QString(), amountBox_);
    amount_->setObjectName(QStringLiteral("budgetAmount"));
    calcHint_ = budgetCaption(QString(), amountBox_);
    amountColumn->addWidget(amount_);
    amountColumn->addWidget(calcHint_);
    bodyColumn->addWidget(amountBox_);
    bodyColumn->addWidget(buildLines());

    chooseFirst_ = budgetCaption(QStringLiteral("Choose a category to see what you usually spend."), this);
    bodyColumn->addWidget(chooseFirst_);
    monthlyNote_ = budgetCaption(QString(), this);
    bodyColumn->addWidget(monthlyNote_);
    bodyColumn->addWidget(buildAppliesTo());

    validation_ = new ValidationMessageView(this);
    validation_->hide();
    bodyColumn->addWidget(validation_);

    bodyColumn->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // The wheel scrolls the body; it never changes a menu or an amount it passes over.
    WheelGuard::install(body);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    save_ = new QPushButton(draft_.isEdit() ? QStringLiteral("Save") : QStringLiteral("Add"), this);
    save_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);
    // The desktop's fonts can be wider than the width the category names call for. The body's
    // least width counts with the room of its scroll bar, which a short window shows.
    const QMargins margins = column->contentsMargins();
    // Measured only now that the body holds its widgets. The scroll bar's width is added even if
    // the bar is hidden, so its appearance doesn't squeeze the content.
    const int bodyWidth = body->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width()
        + margins.left() + margins.right();
    // The largest of three widths wins, so the sheet may end up wider than the 480 at which
    // dialogWidth() stops.
    setFixedWidth(std::max({dialogWidth(draft_, font()), minimumSizeHint().width(), bodyWidth}));

    connect(cancel_, &QPushButton::clicked, this, [this] { dialogDismiss(this); });
    connect(save_, &QPushButton::clicked, this, &BudgetItemSheet::save);
    // The draft gets the text first and the view is refreshed from it, which updates the hint, the
    // Use button and the notes with every edit.
    connect(amount_, &CalcField::amountEdited, this, [this](const QString& text) {
        draft_.setAmountText(text);
        syncView();
    });
    connect(amount_, &QLineEdit::returnPressed, this, &BudgetItemSheet::save);
    syncView();
}

// Takes the widest category label plus 140 pixels for the rest of the row, held between 360 and
// 480. A widest label of 250 gives 390, one of 100 gives 240 and so 360, and one of 400 gives 540
// and so 480. With no categories the result is 360.
int BudgetItemSheet::dialogWidth(const BudgetItemDraft& draft, const QFont& font)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& category : draft.context().categories)
        widest = std::max(widest, metrics.horizontalAdvance(draft.label(category)));
    if (draft.context().categories.isEmpty())
        return 360;
    return std::clamp(widest + 140, 360, 480);
}

QWidget* BudgetItemSheet::buildForm()
{
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Category and repetition are fixed once a budget exists, so editing shows them as plain
    // labels. category_ and repeats_ are created only when adding, and code that runs in both
    // modes has to test them first, as syncView() does with repeats_.
    if (draft_.isEdit()) {
        categoryText_ = new QLabel(draft_.label(draft_.category()), box);
        // Plain text keeps a category name containing markup characters from being rendered as
        // rich text.
        categoryText_->setTextFormat(Qt::PlainText);
        form->addRow(QStringLiteral("Category"), categoryText_);
        form->addRow(QStringLiteral("Repeats"), new QLabel(BudgetFreqs::title(draft_.freq()), box));
    } else {
        category_ = new CategoryChooser(box);
        category_->setObjectName(QStringLiteral("budgetCategory"));
        category_->setAccessibleName(QStringLiteral("Category"));
        category_->setPlaceholder(QStringLiteral("Choose…"));
        category_->setAllowNone(false);
        category_->setAllowNew(false);
        // The chooser shows the draft's label, but picked() hands over the path, which is what the
        // draft stores.
        category_->setLabel([this](const QString& name) { return draft_.label(name); });
        category_->setChoices(draft_.context().categories);
        // A category handed in that is not offered (budgeted meanwhile) still shows what was asked
        // for; saving then says why it cannot be added.
        category_->setSelection(draft_.category());
        form->addRow(QStringLiteral("Category"), category_);
        connect(category_, &CategoryChooser::picked, this, [this](const QString& path) {
            draft_.setCategory(path);
            syncView();
        });

        repeats_ = new QComboBox(box);
        repeats_->setObjectName(QStringLiteral("budgetRepeats"));
        for (const BudgetFreq freq : BudgetFreqs::all())
            repeats_->addItem(BudgetFreqs::title(freq), int(freq));
        form->addRow(QStringLiteral("Repeats"), repeats_);
        // Connected after the rows are added, because the first addItem() already changes the
        // current index. The syncing_ test stops the index set by syncView() from coming back as a
        // user's choice.
        connect(repeats_, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (syncing_)
                return;
            draft_.setFreq(BudgetFreq(repeats_->itemData(index).toInt()));
            syncView();
        });
    }

    auto* sectionRow = new QHBoxLayout;
    section_ = new QLineEdit(draft_.group(), box);
    section_->setObjectName(QStringLiteral("budgetSection"));
    sectionRow->addWidget(section_);
    if (!draft_.context().groups.isEmpty()) {
        auto* pick = new QToolButton(box);
        pick->setAutoRaise(true);
        pick->setToolTip(QStringLiteral("Choose an existing section"));
        pick->setAccessibleName(QStringLiteral("Choose an existing section"));
        pick->setIcon(QIcon(Glyphs::pixmap(QStringLiteral("chevron.down.circle"),
            palette().color(QPalette::ButtonText), 16, devicePixelRatioF())));
        pick->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(pick);
        for (const QString& group : draft_.context().groups) {
            // A single & in an action's text marks a shortcut letter, so it is doubled for
            // display: "Food & Home" is passed as "Food && Home". replace() changes the string in
            // place, hence the copy; the handler captures the untouched group name.
            QString title = group;
            connect(menu->addAction(title.replace(QLatin1Char('&'), QStringLiteral("&&"))),
                &QAction::triggered, this, [this, group] {
                    // setText() doesn't emit textEdited, so the draft has to be told separately on
                    // the next line.
                    section_->setText(group);
                    draft_.setGroup(group);
                });
        }
        pick->setMenu(menu);
        sectionRow->addWidget(pick);
    }
    form->addRow(QStringLiteral("Section"), sectionRow);
    // Only typing fires textEdited. No syncView() follows, since nothing it refreshes is read from
    // the section.
    connect(section_, &QLineEdit::textEdited, this, [this](const QString& text) { draft_.setGroup(text); });

    auto* typeColumn = new QVBoxLayout;
    costType_ = new QComboBox(box);
    costType_->setObjectName(QStringLiteral("budgetCostType"));
    for (const BudgetCostType type : BudgetCostTypes::all())
        costType_->addItem(BudgetCostTypes::title(type), int(type));
    costTypeNote_ = budgetCaption(QString(), box);
    typeColumn->addWidget(costType_);
    typeColumn->addWidget(costTypeNote_);
    form->addRow(QStringLiteral("Cost type"), typeColumn);
    // activated fires only when the user picks a row, not on setCurrentIndex(), so this handler
    // needs no syncing_ test, unlike the one for repeats_.
    connect(costType_, &QComboBox::activated, this, [this](int index) {
        draft_.setCostType(BudgetCostType(costType_->itemData(index).toInt()));
        syncView();
    });
    return box;
}

QWidget* BudgetItemSheet::buildSubcategoryChoice()
{
    subcategoryChoice_ = new QWidget(this);
    auto* column = new QVBoxLayout(subcategoryChoice_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    subcategoryTitle_ = new QLabel(subcategoryChoice_);
    subcategoryTitle_->setTextFormat(Qt::PlainText);
    setTextStyle(subcategoryTitle_, TextStyle::headline);
    combined_ = new QRadioButton(QStringLiteral("Include all of them in one budget"), subcategoryChoice_);
    separate_ = new QRadioButton(QStringLiteral("Budget each one separately"), subcategoryChoice_);
    combinedNote_ = budgetCaption(
        QStringLiteral("Spending in any subcategory counts toward this one amount."), subcategoryChoice_);
    for (QWidget* widget : {static_cast<QWidget*>(subcategoryTitle_), static_cast<QWidget*>(combined_),
             static_cast<QWidget*>(separate_), static_cast<QWidget*>(combinedNote_)})
        column->addWidget(widget);
    // The group keeps the two buttons exclusive. Choosing combined_ therefore switches separate_
    // off, and listening to separate_ alone reports both directions.
    auto* group = new QButtonGroup(subcategoryChoice_);
    group->addButton(combined_);
    group->addButton(separate_);
    connect(separate_, &QRadioButton::toggled, this, [this](bool on) {
        // syncView() sets these buttons itself; without this test it would be called again from
        // inside its own run.
        if (syncing_)
            return;
        draft_.setSubMode(on ? BudgetSubMode::separate : BudgetSubMode::combined);
        syncView();
    });
    return subcategoryChoice_;
}

QWidget* BudgetItemSheet::buildSuggestion()
{
    suggestion_ = new SuggestionBox(this);
    auto* column = new QVBoxLayout(suggestion_);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Your usual spending"), suggestion_);
    setTextStyle(heading, TextStyle::headline);
    top->addWidget(heading);
    top->addStretch();
    auto* windows = new QButtonGroup(suggestion_);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    // The number of months doubles as the button's id, so idClicked delivers 3, 6 or 12 ready for
    // the draft. syncSuggestion() relies on the caption starting with that number and a space.
    for (const int months : {3, 6, 12}) {
        auto* button = new QPushButton(QStringLiteral("%1 months").arg(months), suggestion_);
        button->setCheckable(true);
        button->setAccessibleDescription(QStringLiteral("Average over"));
        windows->addButton(button, months);
        windowButtons_.append(button);
        segments->addWidget(button);
    }
    top->addLayout(segments);
    column->addLayout(top);
    // idClicked comes from clicks and not from setChecked(), so the refresh in syncSuggestion()
    // can't trigger it.
    connect(windows, &QButtonGroup::idClicked, this, [this](int months) {
        draft_.setWindow(months);
        syncView();
    });

    auto* averageRow = new QHBoxLayout;
    average_ = new QLabel(suggestion_);
    average_->setWordWrap(true);
    setTextStyle(average_, TextStyle::callout);
    use_ = new QPushButton(suggestion_);
    use_->setObjectName(QStringLiteral("budgetUseSuggestion"));
    averageRow->addWidget(average_, 1);
    averageRow->addWidget(use_);
    column->addLayout(averageRow);
    subcategoriesNote_ = budgetCaption(QStringLiteral("Includes spending in subcategories."), suggestion_);
    separateNote_ = budgetCaption(QString(), suggestion_);
    column->addWidget(subcategoriesNote_);
    column->addWidget(separateNote_);
    // The draft takes over the suggested amount, and syncView() then brings it into the amount
    // field.
    connect(use_, &QPushButton::clicked, this, [this] {
        draft_.useSuggestion();
        syncView();
    });
    return suggestion_;
}

QWidget* BudgetItemSheet::buildLines()
{
    linesBox_ = new QWidget(this);
    auto* column = new QVBoxLayout(linesBox_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* scroll = new QScrollArea(linesBox_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(linesMaxHeight);
    // The dialog is as tall as its content; only the lines scroll.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The rows aren't made here: syncLines() fills linesColumn_ once the draft has lines, using
    // this holder as their parent.
    auto* holder = new QWidget(scroll);
    linesColumn_ = new QVBoxLayout(holder);
    linesColumn_->setContentsMargins(0, 0, 0, 0);
    linesColumn_->setSpacing(6);
    scroll->setWidget(holder);
    column->addWidget(scroll);
    linesTotal_ = budgetCaption(QString(), linesBox_);
    column->addWidget(linesTotal_);
    return linesBox_;
}

// When adding there is only a caption with the starting month. The choice between this month and
// onward exists only in an edit, so thisMonthOnly_ is created only there.
QWidget* BudgetItemSheet::buildAppliesTo()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const QString month = draft_.context().month.title();
    if (!draft_.isEdit()) {
        column->addWidget(budgetCaption(QStringLiteral("Starts in ") + month + QLatin1Char('.'), box));
        return box;
    }
    auto* title = new QLabel(QStringLiteral("Applies to"), box);
    auto* onward = new QRadioButton(month + QStringLiteral(" and the months after it"), box);
    thisMonthOnly_ = new QRadioButton(month + QStringLiteral(" only"), box);
    onward->setChecked(true);
    auto* group = new QButtonGroup(box);
    group->addButton(onward);
    group->addButton(thisMonthOnly_);
    column->addWidget(title);
    column->addWidget(onward);
    column->addWidget(thisMonthOnly_);
    column->addWidget(budgetCaption(QStringLiteral("Earlier months keep their own amounts."), box));
    // Listening to one of the two exclusive buttons is enough: going back to the other one sends
    // false. The initial check above happens before this connection, so it doesn't reach the
    // draft.
    connect(thisMonthOnly_, &QRadioButton::toggled, this, [this](bool on) { draft_.setThisMonthOnly(on); });
    return box;
}

// Finds a row's amount field by the lineID property that syncLines() puts on it. The result is
// null when no row with that id has been built, for instance before separate lines exist.
CalcField* BudgetItemSheet::lineField(const QString& id) const
{
    for (CalcField* field : linesBox_->findChildren<CalcField*>()) {
        if (field->property("lineID").toString() == id)
            return field;
    }
    return nullptr;
}

// The counterpart for a row's tick box, which carries the same lineID as its field.
QCheckBox* BudgetItemSheet::lineTick(const QString& id) const
{
    for (QCheckBox* tick : linesBox_->findChildren<QCheckBox*>()) {
        if (tick->property("lineID").toString() == id)
            return tick;
    }
    return nullptr;
}

// Brings the widgets in line with the draft and is called after nearly every change to it. It may
// run any number of times, as it only reads the draft. A new handler on a signal that setChecked()
// or setCurrentIndex() emits has to test syncing_, or it will write back into the draft and call
// this function again.
void BudgetItemSheet::syncView()
{
    syncing_ = true;
    const bool edit = draft_.isEdit();
    // An edit concerns one existing amount, so it counts as combined whatever subMode() says.
    const bool combined = edit || draft_.subMode() == BudgetSubMode::combined;
    if (repeats_)
        repeats_->setCurrentIndex(repeats_->findData(int(draft_.freq())));
    costType_->setCurrentIndex(costType_->findData(int(draft_.costType())));
    costTypeNote_->setText(costTypeNote(draft_.costType()));

    // The choice between one budget and several makes sense only when adding a category that still
    // has free subcategories; with none the block stays hidden.
    const qsizetype free = draft_.freeDescendants(draft_.category()).size();
    subcategoryChoice_->setVisible(!edit && free > 0);
    subcategoryTitle_->setText(draft_.category() + QStringLiteral(" has ") + QString::number(free)
        + QStringLiteral(" subcategories"));
    // Qt ignores unchecking the checked button of an exclusive group. On a change to separate this
    // call does nothing, and checking separate_ on the next line is what clears combined_.
    combined_->setChecked(draft_.subMode() == BudgetSubMode::combined);
    separate_->setChecked(draft_.subMode() == BudgetSubMode::separate);
    combinedNote_->setVisible(draft_.subMode() == BudgetSubMode::combined);

    // Until a category is chosen only the prompt is shown. Afterwards exactly one of the amount
    // box and the lines box is visible, depending on combined.
    const bool chosen = edit || !draft_.category().isEmpty();
    suggestion_->setVisible(chosen);
    chooseFirst_->setVisible(!chosen);
    amountBox_->setVisible(chosen && combined);
    linesBox_->setVisible(chosen && !combined);
    amount_->setAmountText(draft_.amountText());
    // A monthly budget has fixed wording, and other frequencies take their period's name from the
    // draft. The accessible name copies the result, so a screen reader announces the same period.
    amount_->setPlaceholderText(draft_.freq() == BudgetFreq::monthly
            ? QStringLiteral("Amount per month")
            : QStringLiteral("Amount per ") + draft_.periodWord());
    amount_->setAccessibleName(amount_->placeholderText());
    calcHint_->setText(BudgetItemDraft::calcHint(draft_.amountText()));
    const QString note = draft_.monthlyNote();
    monthlyNote_->setText(note);
    monthlyNote_->setVisible(!note.isEmpty() && draft_.subMode() == BudgetSubMode::combined);
    syncSuggestion();
    syncLines();
    if (const std::optional<QString>& error = draft_.error()) {
        validation_->setText(*error);
        validation_->show();
    }
    syncing_ = false;
    // The body scrolls, so what it shows or hides no longer moves the sheet's least size, which
    // is what had the card placed anew: it is asked for directly.
    updateGeometry();
}

// Fills the box with usual spending. It repeats the combined test of syncView() because its notes
// and its button depend on that as well as on the average.
void BudgetItemSheet::syncSuggestion()
{
    for (QPushButton* button : windowButtons_)
        button->setChecked(button->text().startsWith(QString::number(draft_.window()) + QLatin1Char(' ')));
    const bool combined = draft_.isEdit() || draft_.subMode() == BudgetSubMode::combined;
    const BudgetHistory::Average usual = draft_.usualSpending();
    // An average counts as known only with at least one month and one cent behind it. Zero or a
    // negative average, as when refunds outweigh spending, hides the Use button.
    const bool known = usual.months >= 1 && usual.cents >= 1;
    const QString suggestion = Money::formatWithSymbol(draft_.suggestionCents());
    average_->setVisible(combined);
    use_->setVisible(combined && known);
    if (!known) {
        average_->setText(QStringLiteral("No earlier transactions in this category to average."));
        setTextRole(average_, TextRole::secondary);
    } else {
        // The month count is the one the average was made from, which need not equal the chosen
        // window. A count of 1 reads "over the last 1 month" and 3 reads "over the last 3 months".
        // Frequencies other than monthly add the suggestion converted to their own period.
        QString text = QStringLiteral("Averaged ") + Money::formatWithSymbol(usual.cents)
            + QStringLiteral(" a month over the last ") + QString::number(usual.months)
            + QStringLiteral(" month") + (usual.months == 1 ? QString() : QStringLiteral("s"));
        text += draft_.freq() == BudgetFreq::monthly ? QStringLiteral(".")
                                                     : QStringLiteral(", or ") + suggestion
                + QStringLiteral(" a ") + draft_.periodWord() + QLatin1Char('.');
        average_->setText(text);
        setTextRole(average_, TextRole::primary);
    }
    use_->setText(QStringLiteral("Use ") + suggestion);
    // Amounts are compared after parsing, not as text. When the field already holds the
    // suggestion, pressing the button would change nothing, so it is disabled.
    use_->setEnabled(BudgetItemDraft::parseAmount(draft_.amountText()) != draft_.suggestionCents());
    subcategoriesNote_->setVisible(
        !draft_.isEdit() && combined && !draft_.descendants(draft_.category()).isEmpty());
    separateNote_->setVisible(!combined);
    separateNote_->setText(QStringLiteral("Each line below starts at its own average over the last ")
        + QString::number(draft_.window()) + QStringLiteral(" months."));
}

// Works in two passes: rows are rebuilt only when the list of ids has changed, then state is
// written to every row. Rebuilding each time would destroy the field the user is typing in, since
// each edit leads here through syncView().
void BudgetItemSheet::syncLines()
{
    const QList<BudgetSubLine>& lines = draft_.lines();
    QStringList shown;
    for (const QCheckBox* tick : linesBox_->findChildren<QCheckBox*>())
        shown.append(tick->property("lineID").toString());
    QStringList wanted;
    for (const BudgetSubLine& line : lines)
        wanted.append(line.id);
    // Order counts in this comparison as well as content. It works because the rows, and so their
    // tick boxes, are created in the order of the draft's lines.
    if (shown != wanted) {
        // takeAt() hands the layout item to the caller, and deleting the item doesn't delete its
        // widget, so both are deleted. The row goes at once, along with its children, so the
        // lookups below can't find a tick or field from the old set.
        while (QLayoutItem* item = linesColumn_->takeAt(0)) {
            if (QWidget* widget = item->widget())
                delete widget;
            delete item;
        }
        for (const BudgetSubLine& line : lines) {
            auto* row = new QWidget(linesColumn_->parentWidget());
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* tick = new QCheckBox(row);
            tick->setProperty("lineID", line.id);
            tick->setAccessibleName(QStringLiteral("Budget ") + line.id);
            // The chosen category can be a line of its own beside its subcategories; there it
            // stands for what they don't cover, and the label says so.
            auto* name = new QLabel(
                line.id == draft_.category() ? line.id + QStringLiteral(" (everything else)") : line.id, row);
            name->setTextFormat(Qt::PlainText);
            auto* field = new CalcField(QStringLiteral("0.00"), row);
            field->setProperty("lineID", line.id);
            field->setAccessibleName(QStringLiteral("Amount for ") + line.id);
            field->setAlignment(Qt::AlignRight);
            field->setFixedWidth(100);
            layout->addWidget(tick);
            layout->addWidget(name, 1);
            layout->addWidget(field);
            linesColumn_->addWidget(row);
            // The handlers outlive this loop, and line is only a reference into the draft's list.
            // They therefore capture a copy of the id and name the line by it.
            const QString id = line.id;
            connect(tick, &QCheckBox::toggled, this, [this, id](bool on) {
                if (syncing_)
                    return;
                draft_.setLineIncluded(id, on);
                syncView();
            });
            connect(field, &CalcField::amountEdited, this, [this, id](const QString& text) {
                draft_.setLineText(id, text);
                syncView();
            });
        }
    }
    // New and kept rows are treated alike here. The pointers are used without a test because every
    // line has a row by now. Ids have to be distinct, as the lookups return the first match.
    for (const BudgetSubLine& line : lines) {
        QCheckBox* tick = lineTick(line.id);
        CalcField* field = lineField(line.id);
        tick->setChecked(line.include);
        field->setEnabled(line.include);
        field->setAmountText(line.text);
    }
    // A scroll area keeps the size its empty holder had when it was made: the lines get the
    // height they need, and scroll only past a handful. Rows just made are not shown yet and
    // count for nothing in the holder's own hint, so they are measured one by one.
    if (auto* scroll = linesBox_->findChild<QScrollArea*>()) {
        // Spacing is added before each row but the first. With rows of 24 and a spacing of 6,
        // three rows need 84; seven need 204 and are held at 200, so the list scrolls.
        int height = 0;
        for (int i = 0; i < linesColumn_->count(); ++i) {
            if (const QWidget* row = linesColumn_->itemAt(i)->widget())
                height += row->sizeHint().height() + (i > 0 ? linesColumn_->spacing() : 0);
        }
        scroll->setFixedHeight(std::min(height, linesMaxHeight));
    }
    linesTotal_->setText(QStringLiteral("Total: ") + Money::formatWithSymbol(draft_.linesTotal())
        + QStringLiteral(" per ") + draft_.periodWord());
}

// The draft validates and writes, and reports both kinds of failure as false. The syncView() at
// the end is what puts the draft's error, if it has one, into the validation message.
void BudgetItemSheet::save()
{
    if (draft_.save(store_)) {
        dialogDismiss(this);
        return;
    }
    // A refused input says why here; a failed write shows the store's own alert, and the
    // dialog stays open with everything typed.
    syncView();
}

// Return is offered to the Save button first; a key the helper doesn't take gets the normal widget
// handling.
void BudgetItemSheet::keyPressEvent(QKeyEvent* event)
{
    if (!pressDefaultOnReturn(event, save_))
        QWidget::keyPressEvent(event);
}

} // namespace vesmor
