/*
 * Fills a form with the values the selected transactions have in common and turns the ticked
 * fields into one MassEdit for them. The constructor sets the fields first and connects their
 * signals afterwards; a timer then sets loaded_, and from there on fieldEdited turns an edit into
 * a tick. Ticks drive the OK button through refreshOK. On OK, apply collects the ticked fields
 * through edit, hands them to applyMassEdit with the sheet's own copy of the transaction list,
 * reports the counts to the store and closes the sheet.
 */
#include "register/MassEditSheet.h"

#include "core/Blanks.h"
#include "register/RegisterTexts.h"
#include "store/AppStore.h"
#include "themes/ThemedText.h"
#include "widgets/DialogMove.h"
#include "widgets/Typography.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace vesmor {

namespace {

// Milliseconds after construction during which changes of the fields tick nothing.
constexpr int settleDelay = 300;

// The value every transaction shares in a field, or nothing when they differ or none is given.
std::optional<QString> shared(const QList<Txn>& txns, const std::function<QString(const Txn&)>& field)
{
    if (txns.isEmpty())
        return std::nullopt;
    const QString first = field(txns.first());
    for (const Txn& txn : txns) {
        if (field(txn) != first)
            return std::nullopt;
    }
    // An empty text that all share counts as a shared value: two transactions without a payee give
    // an empty string, not nullopt, so the field doesn't claim multiple values.
    return first;
}

// One field row: its checkbox beside a caption over the field.
QHBoxLayout* fieldRow(QCheckBox* tick, const QString& caption, QWidget* field, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* box = new QVBoxLayout;
    // The same 3 is added to the label's height in the tick column below; change both together or
    // the checkbox no longer lines up with the field.
    box->setSpacing(3);
    box->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, parent);
    setTextStyle(label, TextStyle::caption);
    setTextRole(label, TextRole::secondary);
    label->setBuddy(field);
    box->addWidget(label);
    box->addWidget(field);
    auto* tickColumn = new QVBoxLayout;
    tickColumn->setContentsMargins(0, 0, 0, 0);
    // The checkbox sits beside the field, below its caption.
    tickColumn->addSpacing(label->sizeHint().height() + 3);
    tickColumn->addWidget(tick);
    tickColumn->addStretch(1);
    // Drops the caption's colon, so "Payee:" is announced as "Change Payee". A caption must
    // therefore end in one character that can go.
    tick->setAccessibleName(QStringLiteral("Change ") + caption.chopped(1));
    row->addLayout(tickColumn);
    row->addLayout(box, 1);
    return row;
}

} // namespace

MassEditSheet::MassEditSheet(AppStore& store, const QList<Txn>& txns, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , txns_(txns)
    , payee_(new QLineEdit(this))
    , category_(new QLineEdit(this))
    , tag_(new QLineEdit(this))
    , addTags_(new QRadioButton(QStringLiteral("Add to existing tags"), this))
    , replaceTags_(new QRadioButton(QStringLiteral("Replace existing tags"), this))
    , transfer_(new QComboBox(this))
    , memo_(new QPlainTextEdit(this))
    , usePayee_(new QCheckBox(this))
    , useCategory_(new QCheckBox(this))
    , useTag_(new QCheckBox(this))
    , useTransfer_(new QCheckBox(this))
    , useMemo_(new QCheckBox(this))
    , cancel_(new QPushButton(QStringLiteral("Cancel"), this))
    , ok_(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("massEditSheet"));
    setFixedWidth(440);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* title = new QLabel(QStringLiteral("Transaction Info"), this);
    setTextStyle(title, TextStyle::headline);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* note
        = new QLabel(QStringLiteral("%1 transactions selected. Split transaction detail lines will not be "
                                    "affected by these changes.")
                         .arg(txns_.size()),
            this);
    note->setWordWrap(true);
    setTextStyle(note, TextStyle::caption);
    setTextRole(note, TextRole::secondary);
    column->addWidget(note);

    const QString multiple = QStringLiteral("Multiple Values");
    const std::optional<QString> payee = shared(txns_, [](const Txn& t) { return t.payee; });
    payee_->setText(payee.value_or(QString()));
    payee_->setPlaceholderText(payee ? QString() : multiple);
    const std::optional<QString> category = shared(txns_, [](const Txn& t) { return t.category; });
    category_->setText(category.value_or(QString()));
    category_->setPlaceholderText(category ? QStringLiteral("Category") : multiple);
    // Matches anywhere in the name and ignores case, so typing "oo" offers "Food". The names are
    // read once, when the sheet is built.
    auto* completer = new QCompleter(store_.categoryNames(), category_);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    category_->setCompleter(completer);
    const std::optional<QString> tag = shared(txns_, [](const Txn& t) { return t.tag; });
    tag_->setText(tag.value_or(QString()));
    tag_->setPlaceholderText(tag ? QString() : multiple);
    const std::optional<QString> memo = shared(txns_, [](const Txn& t) { return t.memo; });
    memo_->setPlainText(memo.value_or(QString()));
    memo_->setPlaceholderText(memo ? QString() : multiple);
    // Tab would otherwise be typed into the memo and keep keyboard users from moving on.
    memo_->setTabChangesFocus(true);
    const int line = memo_->fontMetrics().lineSpacing();
    // Room for two to four lines plus 12 pixels: with a line spacing of 16 the field is 44 to 76
    // high.
    memo_->setMinimumHeight(2 * line + 12);
    memo_->setMaximumHeight(4 * line + 12);

    transfer_->setAccessibleName(QStringLiteral("Transfer account"));
    // The picker starts on this entry whatever transfers the transactions hold. Its data is an
    // empty string, which edit passes on if the box is ticked.
    transfer_->addItem(QStringLiteral("— (no transfer)"), QString());
    for (const Account& account : store_.accounts())
        transfer_->addItem(account.name, account.name);

    // Checked before the toggled signal is connected, so this default does not count as an edit.
    replaceTags_->setChecked(true);
    auto* tagChoices = new QButtonGroup(this);
    tagChoices->addButton(addTags_);
    tagChoices->addButton(replaceTags_);
    auto* tagBox = new QWidget(this);
    auto* tagColumn = new QVBoxLayout(tagBox);
    tagColumn->setContentsMargins(0, 0, 0, 0);
    tagColumn->setSpacing(4);
    tagColumn->addWidget(tag_);
    auto* choices = new QHBoxLayout;
    choices->addWidget(addTags_);
    choices->addWidget(replaceTags_);
    choices->addStretch(1);
    tagColumn->addLayout(choices);
    tagBox->setAccessibleName(QStringLiteral("Tags to add"));

    column->addLayout(fieldRow(usePayee_, QStringLiteral("Payee:"), payee_, this));
    column->addLayout(fieldRow(useCategory_, QStringLiteral("Category:"), category_, this));
    column->addLayout(fieldRow(useTag_, QStringLiteral("Tags:"), tagBox, this));
    column->addLayout(fieldRow(useTransfer_, QStringLiteral("Transfer to:"), transfer_, this));
    column->addLayout(fieldRow(useMemo_, QStringLiteral("Memo/Notes:"), memo_, this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    column->addLayout(buttons);

    connect(payee_, &QLineEdit::textEdited, this, [this] { fieldEdited(usePayee_); });
    // textChanged rather than textEdited, because a name picked from the completer is set by the
    // program and emits no textEdited.
    connect(category_, &QLineEdit::textChanged, this, [this] { fieldEdited(useCategory_, useTransfer_); });
    connect(tag_, &QLineEdit::textEdited, this, [this] { fieldEdited(useTag_); });
    // Watching one button is enough: the group is exclusive, so choosing Replace toggles this one
    // off and ticks Tags as well.
    connect(addTags_, &QRadioButton::toggled, this, [this] { fieldEdited(useTag_); });
    // activated fires only when the user picks an entry, even the current one, so choosing "no
    // transfer" again still ticks the box.
    connect(transfer_, &QComboBox::activated, this, [this] { fieldEdited(useTransfer_, useCategory_); });
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] { fieldEdited(useMemo_); });
    for (QCheckBox* tick : {usePayee_, useCategory_, useTag_, useTransfer_, useMemo_})
        connect(tick, &QCheckBox::toggled, this, &MassEditSheet::refreshOK);
    connect(cancel_, &QPushButton::clicked, this, [this] { dialogDismiss(this); });
    connect(ok_, &QPushButton::clicked, this, &MassEditSheet::apply);
    // The fields fill in first; only what the user does afterwards ticks their boxes.
    QTimer::singleShot(settleDelay, this, [this] { loaded_ = true; });
    // No box has been toggled yet, so this first call is what leaves OK disabled.
    refreshOK();
}

void MassEditSheet::fieldEdited(QCheckBox* tick, QCheckBox* untick)
{
    if (!loaded_)
        return;
    // setChecked emits toggled when the state changes, which brings OK up to date without a call
    // here. The unticked field keeps its content and is merely left out of the edit.
    tick->setChecked(true);
    if (untick)
        untick->setChecked(false);
}

void MassEditSheet::refreshOK()
{
    ok_->setEnabled(usePayee_->isChecked() || useCategory_->isChecked() || useTag_->isChecked()
        || useTransfer_->isChecked() || useMemo_->isChecked());
}

// Fields without a tick keep MassEdit's defaults. A ticked but empty field is still assigned, as
// an empty text.
MassEdit MassEditSheet::edit() const
{
    MassEdit edit;
    if (usePayee_->isChecked())
        edit.payee = Blanks::trimmed(payee_->text());
    if (useCategory_->isChecked())
        edit.category = Blanks::trimmed(category_->text());
    if (useTransfer_->isChecked())
        edit.transfer = transfer_->currentData().toString();
    if (useTag_->isChecked()) {
        edit.tag = Blanks::trimmed(tag_->text());
        // Set only along with the tag text, since the choice between adding and replacing has no
        // meaning without it.
        edit.addTags = addTags_->isChecked();
    }
    // Unlike the single-line fields, the memo is taken untrimmed, with its line breaks and outer
    // blanks.
    if (useMemo_->isChecked())
        edit.memo = memo_->toPlainText();
    return edit;
}

void MassEditSheet::apply()
{
    // This method is public and can be called without the button; with nothing ticked it changes
    // nothing and the sheet stays open.
    if (!ok_->isEnabled())
        return;
    const MassEditResult result = applyMassEdit(store_, txns_, edit());
    store_.setStatusMessage(RegisterTexts::massEditStatus(result.changed, result.skipped));
    dialogDismiss(this);
}

} // namespace vesmor
