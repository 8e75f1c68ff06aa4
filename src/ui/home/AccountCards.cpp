// The account group cards, the net worth card and the credit card table of the Home page.

#include "home/CardRows.h"
#include "home/DashAmount.h"
#include "home/DashButton.h"
#include "home/DashCard.h"
#include "home/HomeCards.h"

#include "core/Money.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vesmor::HomeCards {

namespace {

// The name and amount are made without a parent; installing the layout on the button makes them
// its children, so they are deleted with it.
QWidget* accountRow(const Account& account, const std::function<void(qint64)>& openAccount)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 1, 0, 1);
    layout->addWidget(CardRows::elided(account.name), 1);
    layout->addWidget(new DashAmount(account.balanceCents));
    auto* button = new DashButton(layout);
    button->setObjectName(QStringLiteral("accountRow"));
    // The button sets no text of its own, so assistive tools get the name and amount joined into
    // one string.
    button->setAccessibleName(
        account.name + QStringLiteral(", ") + Money::formatWithSymbol(account.balanceCents));
    // Copies the callback and the id, since the `account` reference may no longer be valid when
    // the click comes. `openAccount` must not be empty, or the click would throw.
    QObject::connect(
        button, &QAbstractButton::clicked, button, [openAccount, id = account.id] { openAccount(id); });
    return button;
}

// A text in a fixed-width column, right-aligned, so that the columns of rows line up.
QWidget* column(QWidget* widget, int width)
{
    // DashAmount is a QLabel too, so amounts and headings both get the alignment; another kind of
    // widget would get only the width.
    widget->setFixedWidth(width);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return widget;
}

// The debt card's headings, rows and totals are separate layouts rather than one grid, so these
// shared widths are what keeps their columns in line.
constexpr int limitWidth = 100;
constexpr int balanceWidth = 110;

} // namespace

DashCard* accountCard(const QString& title, CardAccent accent, const QList<Account>& accounts,
    const std::function<void(qint64)>& openAccount)
{
    auto* card = new DashCard(title, accent, QStringLiteral("Current Balance"));
    for (const Account& account : accounts)
        card->body()->addWidget(accountRow(account, openAccount));
    card->body()->addWidget(CardRows::divider());
    // The accent tint holds for a total of zero or more; below zero DashAmount replaces it with
    // the negative colour.
    card->body()->addLayout(
        CardRows::totalRow(CardRows::total(balanceTotal(accounts), true, TextRole::accent)));
    return card;
}

// An empty `netWorth` shows as "Too large", so it must not be used to mean that the figure is
// still being read.
DashCard* netWorthCard(const std::optional<qint64>& netWorth)
{
    auto* card = new DashCard(QStringLiteral("Net Worth"), CardAccent::netWorth);
    card->body()->addLayout(
        CardRows::row(CardRows::heading(QStringLiteral("Net Worth")), CardRows::total(netWorth, true)));
    return card;
}

DashCard* debtCard(const QList<Account>& cards, const QHash<qint64, qint64>& limits)
{
    auto* card = new DashCard(QStringLiteral("Debt Insights: Credit Cards"), CardAccent::debt);
    auto* headings = new QHBoxLayout;
    headings->addStretch(1);
    for (const auto& [text, width] : {std::pair {QStringLiteral("Credit Limit"), limitWidth},
             std::pair {QStringLiteral("Current Balance"), balanceWidth}}) {
        auto* label = new QLabel(text);
        setTextRole(label, TextRole::secondary);
        setTextStyle(label, TextStyle::caption);
        headings->addWidget(column(label, width));
    }
    card->body()->addLayout(headings);

    QList<qint64> limitList;
    for (const Account& account : cards) {
        // An account without an entry in `limits` counts as a limit of 0 and still gets its row.
        // With limits of 500000 and a missing one, the list is 500000, 0 and the total 500000
        // cents.
        const qint64 limit = limits.value(account.id, 0);
        limitList << limit;
        auto* row = new QHBoxLayout;
        row->addWidget(CardRows::elided(account.name), 1);
        row->addWidget(column(new DashAmount(limit), limitWidth));
        row->addWidget(column(new DashAmount(account.balanceCents), balanceWidth));
        card->body()->addLayout(row);
    }
    card->body()->addWidget(CardRows::divider());
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    // The two totals are worked out apart, so one column can read "Too large" while the other
    // shows its amount.
    totals->addWidget(column(CardRows::total(Money::sum(limitList), true), limitWidth));
    totals->addWidget(column(CardRows::total(balanceTotal(cards), true), balanceWidth));
    card->body()->addLayout(totals);
    return card;
}

} // namespace vesmor::HomeCards
