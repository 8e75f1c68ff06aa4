// The reminders and recent transactions cards of the Home page.

#include "home/CardRows.h"
#include "home/DashAmount.h"
#include "home/DashButton.h"
#include "home/DashCard.h"
#include "home/HomeCards.h"

#include "core/DateUtil.h"
#include "core/Models.h"
#include "home/HomeTexts.h"
#include "home/Reminders.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vesmor::HomeCards {

namespace {

// Each row has a layout of its own, so only a fixed date width makes the payees of all rows start
// at the same place.
constexpr int reminderDateWidth = 86;

// A day as the register writes it, whatever the desktop's language: one form for every list.
QString reminderDay(const QDate& day)
{
    // The written form belongs to Txn::displayDate, so a throwaway transaction carries the day
    // there. Its date field holds text, hence the ISO conversion first.
    Txn asInRegister;
    asInRegister.date = DateUtil::iso(day);
    return asInRegister.displayDate();
}

QWidget* reminderRow(const Reminder& reminder)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("reminderRow"));
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* date = new QLabel(reminderDay(reminder.date));
    date->setObjectName(QStringLiteral("reminderDate"));
    date->setFixedWidth(reminderDateWidth);
    setTextRole(date, reminder.overdue ? TextRole::negative : TextRole::secondary);
    layout->addWidget(date);
    // The stretch gives the payee all the width that the date and the amount leave over.
    layout->addWidget(CardRows::elided(reminder.payee), 1);
    layout->addWidget(new DashAmount(reminder.cents));
    return holder;
}

// Puts the title above the subtitle, with the amount beside them, and makes the whole a button.
// The click handler holds copies of the transaction and the callback, since `txn` refers into the
// caller's list, which may be gone or changed by then.
QWidget* recentRow(const Txn& txn, const std::function<void(const Txn&)>& openTxn)
{
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(CardRows::elided(HomeTexts::recentTitle(txn)));
    QLabel* subtitle = CardRows::elided(HomeTexts::recentSubtitle(txn));
    setTextStyle(subtitle, TextStyle::caption);
    setTextRole(subtitle, TextRole::secondary);
    texts->addWidget(subtitle);

    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 1, 0, 1);
    layout->setSpacing(8);
    layout->addLayout(texts, 1);
    // Top alignment sets the amount level with the title instead of midway between the two lines.
    layout->addWidget(new DashAmount(txn.amountCents), 0, Qt::AlignTop);
    auto* button = new DashButton(layout);
    button->setObjectName(QStringLiteral("recentRow"));
    button->setToolTip(QStringLiteral("Open this transaction in ") + txn.accountName);
    button->setAccessibleName(HomeTexts::recentTitle(txn));
    button->setAccessibleDescription(QStringLiteral("Opens the transaction in its account"));
    QObject::connect(button, &QAbstractButton::clicked, button, [openTxn, txn] { openTxn(txn); });
    return button;
}

} // namespace

DashCard* remindersCard(const QList<Reminder>& upcoming)
{
    auto* card
        = new DashCard(QStringLiteral("Reminders"), CardAccent::reminders, QStringLiteral("Next two weeks"));
    if (upcoming.isEmpty()) {
        card->body()->addWidget(CardRows::muted(QStringLiteral("No upcoming reminders")));
        return card;
    }
    // With 20 reminders 15 rows are built; with 4, the list's own size ends the loop. The type is
    // spelled out because std::min needs both sides alike, and remindersShown is an int.
    for (qsizetype i = 0; i < std::min<qsizetype>(upcoming.size(), remindersShown); ++i)
        card->body()->addWidget(reminderRow(upcoming.at(i)));
    // Gets the full count and the limit, such as 20 and 15, and decides both the wording and
    // whether there is a line at all.
    if (const std::optional<QString> more = HomeTexts::moreReminders(upcoming.size(), remindersShown)) {
        auto* label = new QLabel(*more);
        label->setObjectName(QStringLiteral("moreReminders"));
        setTextStyle(label, TextStyle::caption);
        setTextRole(label, TextRole::secondary);
        card->body()->addWidget(label);
    }
    return card;
}

DashCard* recentCard(const QList<Txn>& recent, const std::function<void(const Txn&)>& openTxn)
{
    auto* card = new DashCard(
        QStringLiteral("Recent Transactions"), CardAccent::recent, QStringLiteral("Last 5 entered"));
    if (recent.isEmpty()) {
        card->body()->addWidget(CardRows::muted(QStringLiteral("No transactions yet")));
        return card;
    }
    // Shows the whole list in the order given, without a limit here, so the caller has to keep it
    // to the five that the subtitle promises.
    for (const Txn& txn : recent)
        card->body()->addWidget(recentRow(txn, openTxn));
    return card;
}

} // namespace vesmor::HomeCards
