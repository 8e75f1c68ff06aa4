/*
 * Builds the dialog for editing one existing account and hands the edited values to the store in a
 * single call. The constructor takes copies of the account and its details, fills the text fields,
 * type menu and hiding boxes from them, and connects the signals. Nothing is written until save
 * runs, from the Save button or the Return key. It parses the limit first and then calls
 * updateAccount; a refusal at either step leaves the sheet open with the typed values intact.
 * Meanwhile refresh keeps the limit row and the Save button in step with the chosen kind and the
 * name.
 */
#include "accounts/AccountSettingsSheet.h"

#include "accounts/AccountTypeMenu.h"
#include "accounts/AddAccountSheet.h"
#include "accounts/CreditLimit.h"
#include "core/Money.h"
#include "schedule/Schedule.h"
#include "store/AppStore.h"
#include "themes/ThemedText.h"
#include "widgets/DialogMove.h"
#include "widgets/Typography.h"
#include "widgets/ValidationMessageView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// QLabel guesses between plain and rich text unless told, so the format is fixed to plain and a
// text with markup characters shows them literally.
QLabel* secondaryLabel(const QString& text, QWidget* parent, TextStyle style = TextStyle::body)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    setTextStyle(label, style);
    setTextRole(label, TextRole::secondary);
    return label;
}

// The fixed width keeps the label column equally wide whatever the text. Top alignment puts the
// label beside the first line of tall fields such as the notes.
QLabel* rowLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedWidth(170);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

} // namespace

// The details are read from the store once, here. A change made elsewhere while the sheet is open
// does not reach its fields, and save starts from this snapshot.
AccountSettingsSheet::AccountSettingsSheet(AppStore& store, const Account& account, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , account_(account)
    , details_(accountDetails(store, account.id))
{
    setObjectName(QStringLiteral("accountSettingsSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    auto* title = secondaryLabel(QStringLiteral("Your account in Vesmor"), this, TextStyle::title2);
    // Starts from the label's current font so that only the weight changes.
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    column->addWidget(title);
    column->addSpacing(16);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    // The lambda captures this counter by reference, so the order of the addRow calls is the order
    // on screen: the name lands in grid row 0, the description in row 1.
    int row = 0;
    auto addRow = [&](QLabel* label, QWidget* field) {
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(field, row, 1, Qt::AlignLeft | Qt::AlignTop);
        ++row;
    };

    name_ = new QLineEdit(account.name, this);
    name_->setObjectName(QStringLiteral("accountName"));
    name_->setAccessibleName(QStringLiteral("Account name"));
    name_->setMinimumWidth(360);
    addRow(rowLabel(QStringLiteral("Account Name:"), this), name_);

    description_ = new QLineEdit(details_.description, this);
    description_->setObjectName(QStringLiteral("accountDescription"));
    description_->setAccessibleName(QStringLiteral("Description"));
    description_->setMinimumWidth(360);
    addRow(rowLabel(QStringLiteral("Description:"), this), description_);

    auto* currency = new QWidget(this);
    auto* currencyRow = new QHBoxLayout(currency);
    currencyRow->setContentsMargins(0, 0, 0, 0);
    // The currency is shown but not editable here, and it is read once. A choice named Euro with
    // code EUR gives "Euro (EUR)".
    const CurrencyChoice choice = Money::choice();
    currencyRow->addWidget(
        new QLabel(choice.name + QStringLiteral(" (") + choice.code + QLatin1Char(')'), currency));
    currencyRow->addWidget(secondaryLabel(QStringLiteral("Change in Vesmor ▸ Settings"), currency));
    addRow(rowLabel(QStringLiteral("Currency:"), this), currency);

    type_ = new AccountTypeMenu(account.kind, this);
    addRow(rowLabel(QStringLiteral("Type:"), this), type_);

    // Both label and field are members because refresh must hide them together; hiding only one
    // would leave half a row.
    limitLabel_ = rowLabel(QStringLiteral("Credit Limit:"), this);
    limit_ = new QLineEdit(CreditLimit::text(details_.limitCents), this);
    limit_->setObjectName(QStringLiteral("creditLimit"));
    limit_->setAccessibleName(QStringLiteral("Credit limit"));
    limit_->setAlignment(Qt::AlignRight);
    limit_->setFixedWidth(120);
    limitLabel_->setBuddy(limit_);
    addRow(limitLabel_, limit_);

    notes_ = new QPlainTextEdit(details_.notes, this);
    notes_->setObjectName(QStringLiteral("accountNotes"));
    notes_->setAccessibleName(QStringLiteral("Notes"));
    notes_->setFixedHeight(60);
    notes_->setMinimumWidth(360);
    // Tab moves on to the next field instead of entering a tab character, so the keyboard can
    // leave the notes.
    notes_->setTabChangesFocus(true);
    addRow(rowLabel(QStringLiteral("Notes:"), this), notes_);

    addRow(rowLabel(QStringLiteral("Scheduled Transactions:"), this), scheduleGroup());
    addRow(rowLabel(QStringLiteral("Hide Account:"), this), hidingControls());
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    validation_ = new ValidationMessageView(this);
    validation_->hide();
    column->addSpacing(12);
    column->addWidget(validation_);

    column->addStretch(1);
    column->addSpacing(16);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);
    column->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    save_ = new QPushButton(QStringLiteral("Save"), this);
    save_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);

    setSheetSize(this, {640, 560});

    connect(cancel_, &QPushButton::clicked, this, [this] { dialogDismiss(this); });
    connect(save_, &QPushButton::clicked, this, &AccountSettingsSheet::save);
    connect(name_, &QLineEdit::textChanged, this, &AccountSettingsSheet::refresh);
    // A message about the limit describes the text as it was, so any edit removes it until the
    // next save.
    connect(limit_, &QLineEdit::textChanged, this, [this] { showProblem({}); });
    // The kind takes part in reading the limit, so an earlier message may no longer hold once the
    // kind changes.
    connect(type_, &AccountTypeMenu::kindChanged, this, [this] {
        showProblem({});
        refresh();
    });
    // The signals above fire only on a change, so the first state is set by hand. Without this,
    // the limit row would show even for a kind that has no limit.
    refresh();
}

QWidget* AccountSettingsSheet::scheduleGroup()
{
    auto* group = new QWidget(this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* choices = new QButtonGroup(group);
    auto* options = new QWidget(group);
    options->setAccessibleName(QStringLiteral("Reminder schedule"));
    auto* optionColumn = new QVBoxLayout(options);
    optionColumn->setContentsMargins(0, 0, 0, 0);
    optionColumn->setSpacing(6);
    auto addOption = [&](const QString& text, const QString& trailing) {
        auto* option = new QRadioButton(text, options);
        // The id is taken before the append, so it equals the option's index in scheduleOptions_:
        // 0, 1 and 2.
        choices->addButton(option, int(scheduleOptions_.size()));
        scheduleOptions_.append(option);
        if (trailing.isEmpty()) {
            optionColumn->addWidget(option);
            return;
        }
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        line->addWidget(option);
        line->addWidget(secondaryLabel(trailing, options));
        line->addStretch();
        optionColumn->addLayout(line);
    };
    addOption(QStringLiteral("Show the next occurrence of each series"), {});
    addOption(QStringLiteral("Show all occurrences in the next"), QStringLiteral("30 days"));
    addOption(QStringLiteral("Hide all occurrences"), {});
    // The index relies on the order of the addOption calls above: 1 is the choice for the next 30
    // days.
    scheduleOptions_.at(1)->setChecked(true);
    // Without scheduled bills there is nothing to remind of: the choice waits for the first one,
    // and says so.
    const bool hasSchedules = !schedules(store_, account_.id).isEmpty();
    // Disabling the container disables the radio buttons inside it. The note below belongs to the
    // outer group, so it is not greyed out with them.
    options->setEnabled(hasSchedules);
    column->addWidget(options);
    if (!hasSchedules) {
        QLabel* note = secondaryLabel(
            QStringLiteral("Available when scheduled bills are added."), group, TextStyle::caption);
        note->setObjectName(QStringLiteral("scheduleNote"));
        column->addWidget(note);
    }
    return group;
}

QWidget* AccountSettingsSheet::hidingControls()
{
    auto* controls = new QWidget(this);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto* boxes = new QVBoxLayout;
    boxes->setSpacing(6);
    hideLists_ = new QCheckBox(QStringLiteral("In lists"), controls);
    hideLists_->setChecked(details_.hideInLists);
    hideReports_ = new QCheckBox(QStringLiteral("In reports"), controls);
    hideReports_->setChecked(details_.hideInReports);
    boxes->addWidget(hideLists_);
    boxes->addWidget(hideReports_);
    row->addLayout(boxes);
    auto* divider = new QFrame(controls);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedHeight(40);
    row->addWidget(divider, 0, Qt::AlignTop);
    auto* caption = secondaryLabel(
        QStringLiteral("Hidden accounts can be shown again from the “…” menu above the account list."),
        controls, TextStyle::caption);
    caption->setWordWrap(true);
    row->addWidget(caption, 1, Qt::AlignTop);
    // The grid places this widget at the left without stretching it, so the wrapping caption needs
    // a minimum width. It is the same 360 as the name, description and notes fields.
    controls->setMinimumWidth(360);
    return controls;
}

// Runs at construction and on each change of name or kind. Trimming with the Add sheet's rule
// means that a name of only spaces or tabs counts as empty and disables Save.
void AccountSettingsSheet::refresh()
{
    const bool hasLimit = AccountKinds::hasCreditLimit(type_->kind());
    // The typed limit stays while hidden, so that switching the kind back shows it again.
    limitLabel_->setVisible(hasLimit);
    limit_->setVisible(hasLimit);
    save_->setEnabled(!AddAccountSheet::trimmedName(name_->text()).isEmpty());
}

// An empty text hides the view, which is how callers clear an old message.
void AccountSettingsSheet::showProblem(const QString& text)
{
    validation_->setText(text);
    validation_->setVisible(!text.isEmpty());
}

// Return reaches this handler only when the focused child does not use it; the notes editor keeps
// it as a line break. The key is accepted even while Save is disabled, so it does not travel on to
// the parent.
void AccountSettingsSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (save_->isEnabled())
            save();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AccountSettingsSheet::save()
{
    const AccountKind kind = type_->kind();
    // An empty optional means unreadable text. A limit of 0 is a value and passes the test below.
    const std::optional<qint64> limit = CreditLimit::cents(limit_->text(), kind);
    if (!limit) {
        showProblem(CreditLimit::problem(limit_->text()));
        // Focus plus selection lets the next keystroke replace the bad text, which also clears the
        // message through textChanged.
        limit_->setFocus();
        limit_->selectAll();
        return false;
    }
    // Starting from a copy carries over any detail that the sheet does not edit. As details_
    // itself stays unchanged, a refused save can simply be tried again.
    AccountDetails details = details_;
    details.description = description_->text();
    details.notes = notes_->toPlainText();
    details.hideInLists = hideLists_->isChecked();
    details.hideInReports = hideReports_->isChecked();
    details.limitCents = *limit;
    // The store trims the name and reports a refusal through the window's error alert.
    if (!updateAccount(store_, account_.id, name_->text(), kind, details))
        return false;
    // Reached only after the store took the change; closing earlier would lose the typed values on
    // a refusal.
    dialogDismiss(this);
    return true;
}

} // namespace vesmor
