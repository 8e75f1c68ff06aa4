/*
 * Shows a small form for one balance on one day. With an existing entry it edits or deletes that
 * entry, without one it adds a new one. A change to the text reaches refresh(), which enables Save
 * when typedValuationCents() can read it, and save() parses the same text again before writing to
 * the store. Saving, cancelling and a confirmed delete all end in dialogDismiss().
 */
#include "valuations/ValuationSheet.h"

#include "core/DateUtil.h"
#include "core/Money.h"
#include "register/RegisterQueries.h"
#include "widgets/Alerts.h"
#include "widgets/DialogMove.h"
#include "widgets/Typography.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vesmor {

namespace {

QDate initialDay(const std::optional<ValuationEntry>& existing)
{
    // A stored date that doesn't parse as ISO, such as "2024-02-30", gives an invalid QDate just
    // as a new entry does, and the form then starts on today.
    const QDate stored = existing ? QDate::fromString(existing->date, Qt::ISODate) : QDate();
    return stored.isValid() ? stored : DateUtil::today();
}

} // namespace

ValuationSheet::ValuationSheet(
    AppStore& store, qint64 accountID, const std::optional<ValuationEntry>& existing, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , accountID_(accountID)
    , existing_(existing)
{
    setObjectName(QStringLiteral("valuationSheet"));
    setFixedWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto* title = new QLabel(
        existing_ ? QStringLiteral("Edit Balance Entry") : QStringLiteral("Update Balance"), this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    setTextStyle(title, TextStyle::title2);
    column->addWidget(title);

    auto* form = new QFormLayout;
    date_ = new QDateEdit(initialDay(existing_), this);
    date_->setObjectName(QStringLiteral("asOfDate"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    form->addRow(QStringLiteral("As of"), date_);
    balance_ = new QLineEdit(existing_ ? Money::format(existing_->cents) : QString(), this);
    balance_->setObjectName(QStringLiteral("balanceField"));
    form->addRow(QStringLiteral("Balance"), balance_);
    column->addLayout(form);

    auto* buttons = new QHBoxLayout;
    if (existing_) {
        auto* remove = new QPushButton(QStringLiteral("Delete"), this);
        remove->setObjectName(QStringLiteral("deleteButton"));
        connect(remove, &QPushButton::clicked, this, &ValuationSheet::askDelete);
        buttons->addWidget(remove);
    }
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    save_ = new QPushButton(QStringLiteral("Save"), this);
    save_->setObjectName(QStringLiteral("saveButton"));
    save_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(save_);
    column->addLayout(buttons);

    connect(balance_, &QLineEdit::textChanged, this, &ValuationSheet::refresh);
    connect(save_, &QPushButton::clicked, this, &ValuationSheet::save);
    connect(cancel, &QPushButton::clicked, this, [this] { dialogDismiss(this); });
    // The field got its first text before textChanged was connected, so Save's starting state has
    // to be set by hand.
    refresh();
    // The card takes the focus when it appears; the day is what the user sets first.
    QTimer::singleShot(150, date_, [date = QPointer<QDateEdit>(date_)] {
        // The pointer turns null if the field is destroyed within the 150 ms.
        if (date)
            date->setFocus(Qt::OtherFocusReason);
    });
}

void ValuationSheet::save()
{
    // Return reaches this method without passing through the Save button, so the text is parsed
    // again here; unreadable text leaves the sheet open and the store untouched.
    const std::optional<qint64> cents = typedValuationCents(balance_->text());
    if (!cents)
        return;
    const QString day = DateUtil::iso(date_->date());
    if (existing_)
        updateValuation(store_, existing_->id, day, *cents);
    else
        addValuation(store_, accountID_, day, *cents);
    dialogDismiss(this);
}

void ValuationSheet::askDelete()
{
    if (!existing_)
        return;
    // The box opens without blocking, so the id is copied into the callback, which runs later and
    // only if Delete was clicked. Cancelling leaves the sheet open.
    confirmDestructive(this, QStringLiteral("Delete this balance entry?"), QString(),
        QStringLiteral("Delete"), [this, id = existing_->id] {
            deleteValuation(store_, id);
            dialogDismiss(this);
        });
}

void ValuationSheet::keyPressEvent(QKeyEvent* event)
{
    // The sheet is a plain QWidget and lacks QDialog's handling of Return, so the main and the
    // keypad key are caught here. QLineEdit passes Return on to its parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        save();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ValuationSheet::refresh()
{
    save_->setEnabled(typedValuationCents(balance_->text()).has_value());
}

} // namespace vesmor
