/*
 * Edits one category in a form whose mode decides everything else: with mode_.row set it changes
 * that row, otherwise it adds a new one. The constructor builds and connects the fields, then
 * fill() loads the starting values and refresh() matches the tax form and the OK button to them.
 * The OK button and Return in a text field both end in save(), which hands the fields to the store
 * and dismisses the sheet on success.
 */
#include "categories/CategoryEditSheet.h"

#include "widgets/DialogMove.h"
#include "widgets/SheetKeys.h"
#include "widgets/Typography.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vesmor {

QString CategoryEditorMode::id() const
{
    // The row wins over the parent. Editing “Food:Dining” gives “edit:Food:Dining”; a missing
    // parent and an empty one both give “new:”.
    if (row)
        return QStringLiteral("edit:") + row->name;
    return QStringLiteral("new:") + parent.value_or(QString());
}

QString CategoryEditorMode::title() const
{
    if (row)
        return QStringLiteral("Edit “") + row->name + QStringLiteral("”");
    // An empty parent counts as the top level here.
    if (parent && !parent->isEmpty())
        return QStringLiteral("New Subcategory of “") + *parent + QStringLiteral("”");
    return QStringLiteral("New Category");
}

CategoryEditSheet::CategoryEditSheet(AppStore& store, const CategoryEditorMode& mode, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , mode_(mode)
{
    setObjectName(QStringLiteral("categoryEditSheet"));
    setFixedWidth(420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto* title = new QLabel(mode_.title(), this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    // The title quotes a category name, so markup typed into a name has to show literally.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    setTextStyle(title, TextStyle::title3);
    column->addWidget(title);

    auto* form = new QFormLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("categoryName"));
    form->addRow(QStringLiteral("Name"), name_);
    description_ = new QLineEdit(this);
    description_->setObjectName(QStringLiteral("categoryDescription"));
    form->addRow(QStringLiteral("Description"), description_);

    auto* types = new QHBoxLayout;
    expense_ = new QRadioButton(QStringLiteral("Expense"), this);
    expense_->setObjectName(QStringLiteral("typeExpense"));
    income_ = new QRadioButton(QStringLiteral("Income"), this);
    income_->setObjectName(QStringLiteral("typeIncome"));
    // The group is exclusive, so exactly one type stays checked and save() needs to read only
    // income_.
    auto* group = new QButtonGroup(this);
    group->addButton(expense_);
    group->addButton(income_);
    // The default for a new top-level category; fill() replaces it for a listed row or a known
    // parent.
    expense_->setChecked(true);
    types->addWidget(expense_);
    types->addWidget(income_);
    types->addStretch();
    form->addRow(QStringLiteral("Type"), types);

    tax_ = new QCheckBox(QStringLiteral("Tax-related"), this);
    tax_->setObjectName(QStringLiteral("taxRelated"));
    form->addRow(QString(), tax_);
    taxFormLabel_ = new QLabel(QStringLiteral("Tax form"), this);
    taxForm_ = new QLineEdit(this);
    taxForm_->setObjectName(QStringLiteral("taxForm"));
    taxForm_->setPlaceholderText(QStringLiteral("W-2, Schedule A, Schedule B…"));
    form->addRow(taxFormLabel_, taxForm_);
    column->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok_);
    column->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, [this] { dialogDismiss(this); });
    connect(ok_, &QPushButton::clicked, this, [this] { save(); });
    for (QLineEdit* field : {name_, description_, taxForm_})
        connect(field, &QLineEdit::returnPressed, this, [this] { save(); });
    connect(name_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(tax_, &QCheckBox::toggled, this, [this] { refresh(); });

    // toggled and textChanged fire only on a change, so an untouched form would never run
    // refresh() by itself. The explicit call hides the tax form and disables OK for an empty name.
    fill();
    refresh();
    name_->setFocus();
}

void CategoryEditSheet::fill()
{
    if (mode_.row) {
        const CategoryRow& row = *mode_.row;
        // The field shows just the leaf; save() passes the original row along with it, so the
        // store still knows which category is meant.
        name_->setText(row.leaf());
        description_->setText(row.description);
        income_->setChecked(row.isIncome);
        // The exclusive group ignores unchecking its checked button, so the type is set by
        // whichever of the two calls checks one.
        expense_->setChecked(!row.isIncome);
        tax_->setChecked(row.isTax);
        taxForm_->setText(row.taxForm);
        return;
    }
    if (!mode_.parent)
        return;
    // A subcategory starts with its parent's type and tax flag, not its tax form.
    for (const CategoryRow& row : categoryRows(store_)) {
        // Compares full names. A parent that is not listed leaves the defaults: Expense and no tax
        // flag.
        if (row.name == *mode_.parent) {
            income_->setChecked(row.isIncome);
            expense_->setChecked(!row.isIncome);
            tax_->setChecked(row.isTax);
            return;
        }
    }
}

void CategoryEditSheet::refresh()
{
    taxFormLabel_->setVisible(tax_->isChecked());
    // Hiding keeps the text, so switching the tax flag off and on again brings back what was
    // typed.
    taxForm_->setVisible(tax_->isChecked());
    ok_->setEnabled(!name_->text().trimmed().isEmpty());
}

bool CategoryEditSheet::save()
{
    // Return in a field gets here even while OK is disabled, so the name is tested again.
    if (name_->text().trimmed().isEmpty())
        return false;
    const bool isTax = tax_->isChecked();
    // Text typed before the tax flag went off is not a tax form.
    const QString taxForm = isTax ? taxForm_->text() : QString();
    // The name goes over as typed; trimming serves only the emptiness test.
    const bool saved = mode_.row ? updateCategory(store_, *mode_.row, name_->text(), description_->text(),
                           income_->isChecked(), isTax, taxForm)
                                 : addCategory(store_, name_->text(), mode_.parent, description_->text(),
                                     income_->isChecked(), isTax, taxForm);
    if (saved)
        dialogDismiss(this);
    return saved;
}

void CategoryEditSheet::keyPressEvent(QKeyEvent* event)
{
    // The base class sees only the keys that the helper did not use up.
    if (!pressDefaultOnReturn(event, ok_))
        QWidget::keyPressEvent(event);
}

} // namespace vesmor
