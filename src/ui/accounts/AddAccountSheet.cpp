/*
 * Collects name, kind and opening balance for a new account, checks them and passes them to
 * addAccount. Add, by button or Return key, reads the balance first and then asks whether the name
 * can be used, so nothing is stored until both pass. A failed check shows a message and selects
 * the offending text, and editing either text field removes the message. The static helpers hold
 * the parsing and trimming rules and need no sheet.
 */
#include "accounts/AddAccountSheet.h"

#include "accounts/AccountTypeMenu.h"
#include "core/AccountKindGroups.h"
#include "core/Money.h"
#include "register/RegisterQueries.h"
#include "store/AppStore.h"
#include "widgets/DialogMove.h"
#include "widgets/Typography.h"
#include "widgets/ValidationMessageView.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// Only space and tab count; other whitespace, such as a no-break space, stays part of a name.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// An owed kind is asked for the amount owed, in the words of its reconcile sheet, and stores it
// with the sign that sheet expects.
QString balanceTitleFor(AccountKind kind)
{
    if (AccountKinds::isValuation(kind))
        return QStringLiteral("Current balance");
    if (AccountKinds::isOwed(kind))
        return QStringLiteral("Opening balance (amount you owe)");
    return QStringLiteral("Opening balance");
}

} // namespace

AddAccountSheet::AddAccountSheet(AppStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
{
    setObjectName(QStringLiteral("addAccountSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto* title = new QLabel(QStringLiteral("Add Account"), this);
    setTextStyle(title, TextStyle::title2);
    column->addWidget(title);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("accountName"));
    form->addRow(QStringLiteral("Name"), name_);
    // Created before the balance title, whose first text is derived from this kind.
    type_ = new AccountTypeMenu(AccountKind::investment, this);
    form->addRow(QStringLiteral("Type"), type_);
    balance_ = new QLineEdit(this);
    balance_->setObjectName(QStringLiteral("openingBalance"));
    balance_->setPlaceholderText(QStringLiteral("0.00"));
    balanceTitle_ = new QLabel(balanceTitleFor(type_->kind()), this);
    balanceTitle_->setBuddy(balance_);
    form->addRow(balanceTitle_, balance_);
    column->addLayout(form);

    validation_ = new ValidationMessageView(this);
    validation_->hide();
    column->addWidget(validation_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    add_ = new QPushButton(QStringLiteral("Add"), this);
    add_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(add_);
    column->addLayout(buttons);

    setFixedWidth(420);

    connect(cancel_, &QPushButton::clicked, this, [this] { dialogDismiss(this); });
    connect(add_, &QPushButton::clicked, this, &AddAccountSheet::add);
    connect(name_, &QLineEdit::textChanged, this, [this] {
        showProblem({});
        refresh();
    });
    connect(balance_, &QLineEdit::textChanged, this, [this] { showProblem({}); });
    // Only the title follows the kind. The typed number stays as it is, and its sign is settled
    // when add reads it.
    connect(type_, &AccountTypeMenu::kindChanged, this,
        [this](AccountKind kind) { balanceTitle_->setText(balanceTitleFor(kind)); });
    refresh();
}

// Moves two bounds inwards and cuts once. For a tab, a space, "My Card" and a space, begin stops
// at 2 and end at 9, leaving seven characters. For an all-blank text the bounds meet and the
// result is empty.
QString AddAccountSheet::trimmedName(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<qint64> AddAccountSheet::openingCents(const QString& text, AccountKind kind)
{
    QString amount = text;
    // Each equals sign goes, so "=12+3" is read as "12+3", and a lone "=" counts as blank and
    // gives 0.
    amount.remove(QLatin1Char('='));
    if (amount.trimmed().isEmpty())
        return 0;
    // A plain amount, or else a calculation whose value fits.
    const std::optional<qint64> cents = Money::parse(amount);
    // Passing the failure on keeps unreadable text distinct from a real 0.
    if (!cents)
        return std::nullopt;
    return AccountKinds::typedBalanceCents(kind, *cents);
}

void AddAccountSheet::refresh()
{
    add_->setEnabled(!trimmedName(name_->text()).isEmpty());
}

void AddAccountSheet::showProblem(const QString& text)
{
    validation_->setText(text);
    validation_->setVisible(!text.isEmpty());
}

// Return has to respect the button's state, because it calls add directly instead of clicking. It
// is consumed even when Add is disabled.
void AddAccountSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (add_->isEnabled())
            add();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AddAccountSheet::add()
{
    const QString name = trimmedName(name_->text());
    if (name.isEmpty())
        return;
    // The balance is checked before the name, so when both are wrong the user sees the balance
    // message first.
    const std::optional<qint64> cents = openingCents(balance_->text(), type_->kind());
    if (!cents) {
        showProblem(QStringLiteral("“%1” is not an amount. Enter a number such as 1,234.56, or leave the "
                                   "balance empty.")
                        .arg(balance_->text().trimmed()));
        balance_->setFocus();
        balance_->selectAll();
        return;
    }
    // A value here is the reason for refusing the name, ready to show; an empty optional means
    // that the name can be used.
    if (const std::optional<QString> problem = newAccountNameProblem(store_, name)) {
        showProblem(*problem);
        name_->setFocus();
        name_->selectAll();
        return;
    }
    // A failure of the database itself reaches the user through the window's error alert.
    addAccount(store_, name, type_->kind(), *cents);
    dialogDismiss(this);
}

} // namespace vesmor
