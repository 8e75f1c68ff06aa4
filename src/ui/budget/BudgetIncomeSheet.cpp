/*
 * Builds the form for one income source and hands what was typed to the income rules when the user
 * saves. The constructor lays out the fields, fills them from the source being edited if there is
 * one, and only then connects the signals. A save, by button or by Return, goes through fields()
 * to checkIncomeSource, and input that passes goes on to saveIncomeSource with its amount in
 * cents. The widgets themselves hold the input, so there is no second copy to keep in step.
 */
#include "budget/BudgetIncomeSheet.h"

#include "budget/BudgetWidgets.h"
#include "core/Money.h"
#include "themes/ThemedText.h"
#include "widgets/DialogMove.h"
#include "widgets/Typography.h"
#include "widgets/ValidationMessageView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

// A mode that carries a source means editing; without one the sheet adds. The mode and month are
// copied into members because save() needs them long after the constructor has returned, while the
// store is held by reference and has to outlive the sheet.
BudgetIncomeSheet::BudgetIncomeSheet(AppStore& store, const BudgetIncomeSheetMode& mode,
    const BudgetMonth& month, const QStringList& categories, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , mode_(mode)
    , month_(month)
{
    setObjectName(QStringLiteral("budgetIncomeSheet"));
    const bool edit = mode.source.has_value();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    auto* title
        = new QLabel(edit ? QStringLiteral("Edit Income Source") : QStringLiteral("Add Income Source"), this);
    setTextStyle(title, TextStyle::title2);
    column->addWidget(title);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The labels are sentences; each field gets the dialog's whole width under its label.
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("incomeName"));
    form->addRow(QStringLiteral("Name (for example, Social Security)"), name_);
    category_ = new QComboBox(this);
    category_->setObjectName(QStringLiteral("incomeCategory"));
    // Each row carries its category name as data, and this first row a null string. fields() reads
    // the data, so the caption shown here is never taken for a category name.
    category_->addItem(QStringLiteral("None (don't track what's received)"), QString());
    for (const QString& name : categories)
        category_->addItem(name, name);
    form->addRow(QStringLiteral("Income category"), category_);
    payee_ = new QLineEdit(this);
    payee_->setObjectName(QStringLiteral("incomePayee"));
    payee_->setPlaceholderText(QStringLiteral("for example, SSA TREAS"));
    form->addRow(QStringLiteral("Or count deposits whose payee contains"), payee_);
    freq_ = new QComboBox(this);
    freq_->setObjectName(QStringLiteral("incomeFrequency"));
    for (const IncomeFreq freq : IncomeFreqs::all())
        freq_->addItem(IncomeFreqs::title(freq), int(freq));
    // Found by value because the row order is whatever IncomeFreqs::all() gives. The prefill
    // further down replaces this choice when a source is edited.
    freq_->setCurrentIndex(freq_->findData(int(IncomeFreq::monthly)));
    form->addRow(QStringLiteral("How often"), freq_);
    amount_ = new QLineEdit(this);
    amount_->setObjectName(QStringLiteral("incomeAmount"));
    form->addRow(QStringLiteral("Amount each time"), amount_);
    column->addLayout(form);

    hint_ = budgetCaption(QString(), this);
    column->addWidget(hint_);
    column->addWidget(budgetCaption(
        QStringLiteral(
            "Use this when deposits are split into several categories (taxes withheld, for example) or "
            "arrive in more than one account. The whole deposit from every account counts, and those "
            "transactions are left out of your category spending. Leave the amount blank to use your "
            "latest matching deposit."),
        this));
    column->addWidget(budgetCaption(edit ? QStringLiteral("Changes apply from ") + month.title()
                + QStringLiteral(" on. Earlier months keep what was planned then.")
                                         : QStringLiteral("Starts in ") + month.title()
                + QStringLiteral(". Choose the income category your deposits are entered "
                                 "under, and the Received column fills in from your register."),
        this));

    validation_ = new ValidationMessageView(this);
    validation_->hide();
    column->addWidget(validation_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    save_ = new QPushButton(edit ? QStringLiteral("Save") : QStringLiteral("Add"), this);
    save_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);
    setFixedWidth(480);

    if (const std::optional<BudgetIncomeSource>& source = mode.source) {
        name_->setText(source->name);
        const int index = category_->findData(source->category);
        // A category that is no longer offered is kept as it was rather than dropped unseen.
        if (index < 0 && !source->category.isEmpty())
            category_->addItem(source->category, source->category);
        // Looked up a second time because the row may have been added just above, in which case
        // index is still -1. An empty category finds the None row.
        category_->setCurrentIndex(category_->findData(source->category));
        payee_->setText(source->payeeMatch);
        freq_->setCurrentIndex(freq_->findData(int(source->freq)));
        amount_->setText(Money::format(source->cents));
    }

    connect(cancel_, &QPushButton::clicked, this, [this] { dialogDismiss(this); });
    connect(save_, &QPushButton::clicked, this, &BudgetIncomeSheet::save);
    for (QLineEdit* field : {name_, payee_, amount_})
        connect(field, &QLineEdit::returnPressed, this, &BudgetIncomeSheet::save);
    connect(amount_, &QLineEdit::textChanged, this, &BudgetIncomeSheet::refreshHint);
    connect(freq_, &QComboBox::currentIndexChanged, this, &BudgetIncomeSheet::refreshHint);
    // The prefill ran before the signals were connected, so the hint has to be worked out once by
    // hand.
    refreshHint();
}

// Gives the input as it stands, unchecked: the amount is still text, and both menus are read
// through their row data rather than their captions.
IncomeSourceFields BudgetIncomeSheet::fields() const
{
    return IncomeSourceFields {name_->text(), category_->currentData().toString(), payee_->text(),
        IncomeFreq(freq_->currentData().toInt()), amount_->text()};
}

void BudgetIncomeSheet::refreshHint()
{
    hint_->setText(incomeCalcHint(amount_->text(), IncomeFreq(freq_->currentData().toInt())));
}

// An empty check.cents means the input was refused and check.problem holds the text to show. The
// early return is what makes it valid to dereference check.cents further down.
void BudgetIncomeSheet::save()
{
    const IncomeSourceFields input = fields();
    const IncomeSourceCheck check = checkIncomeSource(store_, input);
    if (!check.cents) {
        validation_->setText(check.problem);
        validation_->show();
        return;
    }
    // A failed write shows the store's alert; the dialog keeps everything typed for another try.
    if (saveIncomeSource(store_, mode_, month_, input, *check.cents))
        dialogDismiss(this);
}

} // namespace vesmor
