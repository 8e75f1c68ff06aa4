/*
 * Builds the form that takes a statement's ending date and balance for one account and hands them
 * to the store as its reconciliation session. The constructor first settles where the starting
 * values come from: the store's running session, a paused one, or neither, and then fills the
 * fields from that choice. OK and the Return key both end in startReconciling, which reads the
 * balance, publishes the session and closes the sheet. An unreadable balance keeps the sheet open
 * and leaves the store as it was.
 */
#include "accounts/ReconcileView.h"

#include "core/AccountKindGroups.h"
#include "core/DateUtil.h"
#include "core/Money.h"
#include "editor/CalcField.h"
#include "editor/DateField.h"
#include "register/ReconcileRules.h"
#include "register/RegisterQueries.h"
#include "store/AppStore.h"
#include "themes/ThemedText.h"
#include "widgets/DialogMove.h"
#include "widgets/Typography.h"
#include "widgets/ValidationMessageView.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// Plain text format keeps characters such as < or & in a caption from being taken as markup.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    setTextStyle(label, TextStyle::caption);
    setTextRole(label, TextRole::secondary);
    return label;
}

} // namespace

// The account is copied into account_, so the form keeps the name and kind it was opened with,
// while the store is held by reference and must outlive the view.
ReconcileView::ReconcileView(AppStore& store, const Account& account, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , account_(account)
{
    setObjectName(QStringLiteral("reconcileView"));
    const std::optional<ReconcileSession>& current = store_.reconcile();
    // A running session for another account does not count as changing: the form then opens as for
    // a new statement, or with this account's paused one.
    const bool changing = current && current->accountID == account.id;
    // A reconciliation stopped for now picks up with the statement it had.
    const bool resuming = !changing && store_.pausedReconcile && store_.pausedReconcile->accountID == account.id;
    // This is a copy, so the fields are filled from a stable value. The running session wins over
    // a paused one, and with neither the optional stays empty.
    const std::optional<ReconcileSession> session = changing ? current : resuming ? store_.pausedReconcile : std::nullopt;
    const std::optional<LastReconciliation> last = lastReconciliation(store_, account.id);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto* title = new QLabel(QStringLiteral("Reconcile ") + account.name, this);
    title->setTextFormat(Qt::PlainText);
    setTextStyle(title, TextStyle::title2);
    column->addWidget(title);

    subtitle_ = new QLabel(changing
            ? QStringLiteral(
                "Change the statement information, or cancel to keep reconciling with the current one.")
            : QStringLiteral("Enter the information from your statement."),
        this);
    subtitle_->setWordWrap(true);
    setTextRole(subtitle_, TextRole::secondary);
    column->addWidget(subtitle_);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // A field too narrow beside its label goes under it, so that its prompt shows whole.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    opening_ = new QLabel(Money::format(reconciledBalance(store_, account.id)), this);
    opening_->setObjectName(QStringLiteral("openingBalance"));
    opening_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    form->addRow(QStringLiteral("Opening balance"), opening_);

    // Typed and shown as in the register, and one field for Tab, not three sections.
    date_ = new DateField(this);
    date_->setObjectName(QStringLiteral("statementDate"));
    date_->setAccessibleName(QStringLiteral("Statement ending date"));
    const QDate today = DateUtil::today();
    // The guess from the last reconciliation stands only when there is no session. With one, its
    // stored date is used, and if that text does not parse the field falls back to today, not to
    // the guess.
    QDate statementDate = ReconcileRules::guessedStatementDate(last, today);
    if (session) {
        const QDate stored = QDate::fromString(session->statementISO, Qt::ISODate);
        statementDate = stored.isValid() ? stored : today;
    }
    date_->setDate(statementDate.startOfDay());
    form->addRow(QStringLiteral("Statement ending date"), date_);

    const QString prompt = AccountKinds::isOwed(account.kind)
        ? QStringLiteral("Statement ending balance (amount you owe)")
        : QStringLiteral("Statement ending balance");
    ending_ = new CalcField(prompt, this);
    ending_->setObjectName(QStringLiteral("endingBalance"));
    // Wide enough for its whole prompt, with the room a line edit keeps around its text.
    ending_->setMinimumWidth(ending_->fontMetrics().horizontalAdvance(prompt) + 24);
    // The account kind goes into the conversion from cents to text here and from text to cents in
    // startReconciling. The two must stay a pair, or reopening the sheet would show a different
    // balance from the one typed.
    if (session)
        ending_->setAmountText(ReconcileRules::endingText(session->endingCents, account.kind));
    form->addRow(prompt, ending_);
    column->addLayout(form);

    column->addWidget(caption(
        QStringLiteral(
            "You can type a calculation, like 1,200 + 35.50, or start with = to calculate right in the box."),
        this));
    // An account with no earlier reconciliation gets no caption, and last_ keeps its null, which
    // callers of lastStatement() must expect.
    if (last) {
        last_ = caption(ReconcileRules::lastStatementLine(*last), this);
        last_->setObjectName(QStringLiteral("lastStatement"));
        column->addWidget(last_);
    }
    column->addWidget(
        caption(QStringLiteral("Reconciling happens in the register: tick the transactions that appear "
                               "on your statement, and add or fix any you missed as you go."),
            this));

    validation_ = new ValidationMessageView(this);
    validation_->hide();
    column->addWidget(validation_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    column->addLayout(buttons);
    setFixedWidth(440);

    // Cancel only closes the sheet, so a running or paused session stays in the store unchanged.
    connect(cancel_, &QPushButton::clicked, this, [this] { dialogDismiss(this); });
    connect(ok_, &QPushButton::clicked, this, &ReconcileView::startReconciling);
    // Giving the view focus puts the cursor in the balance, the one value the form cannot guess.
    setFocusProxy(ending_);
}

// Return is handled here and goes no further. Passed on to the base class it would reach the
// parent, where a dialog presses its default button, and OK could run a second time.
void ReconcileView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        startReconciling();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ReconcileView::startReconciling()
{
    const std::optional<qint64> cents = ReconcileRules::endingCents(ending_->text(), account_.kind);
    if (!cents) {
        // The message stays until an OK succeeds.
        validation_->setText(QStringLiteral("Enter the ending balance as a number, for example 1,234.56."));
        validation_->show();
        ending_->setFocus();
        return false;
    }
    validation_->setText({});
    validation_->hide();
    // The paused session is dropped only after the balance has been read, so a failed OK loses
    // nothing. It goes before setReconcile so that whatever that call sets off already finds no
    // paused session.
    store_.pausedReconcile.reset();
    // The date is stored as ISO text, the form the constructor parses when the sheet is opened
    // again for this session.
    store_.setReconcile(ReconcileSession {account_.id, DateUtil::iso(date_->date().date()), *cents});
    dialogDismiss(this);
    return true;
}

} // namespace vesmor
