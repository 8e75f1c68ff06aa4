// The year-to-date and income cards of the Home page.

#include "home/CardRows.h"
#include "home/DashAmount.h"
#include "home/DashCard.h"
#include "home/HomeCards.h"
#include "home/IncomeBar.h"

#include "core/Money.h"
#include "home/HomeStats.h"
#include "widgets/ReadingBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vesmor::HomeCards {

namespace {

// Takes each listed node's own total and goes no deeper. The result is empty when the sum does not
// fit.
std::optional<qint64> sumOfTotals(const QList<CatNode>& nodes)
{
    QList<qint64> totals;
    for (const CatNode& node : nodes)
        totals << node.total;
    return Money::sum(totals);
}

// Top-level categories with a total other than zero, in the report's order.
void addNodeRows(QVBoxLayout* body, const QList<CatNode>& nodes)
{
    for (const CatNode& node : nodes) {
        // Leaving out zero rows does not alter the total below, which is summed from the full
        // list.
        if (node.total != 0)
            body->addLayout(CardRows::row(CardRows::elided(node.name), new DashAmount(node.total)));
    }
}

} // namespace

DashCard* yearToDateCard(const std::optional<HomeStats>& read)
{
    auto* card = new DashCard(QStringLiteral("Income & Expenses \u2014 Year to Date"),
        CardAccent::incomeExpenses, QStringLiteral("Actual"));
    QVBoxLayout* body = card->body();
    // No figures yet: the card holds just the reading bar. Nothing here fills it in later, so the
    // card has to be built again once they are read.
    if (!read) {
        body->addWidget(new ReadingBar);
        return card;
    }
    const HomeStats& stats = *read;
    // `tooLarge` overrides even a sum that would fit, so income, spending and therefore the net
    // all read "Too large". The category rows are listed all the same.
    const auto notTooLarge = [&](std::optional<qint64> sum) { return stats.tooLarge ? std::nullopt : sum; };
    const std::optional<qint64> income = notTooLarge(sumOfTotals(stats.incomeYTD));
    const std::optional<qint64> spending = notTooLarge(sumOfTotals(stats.spendingYTD));
    body->addWidget(CardRows::heading(QStringLiteral("Income")));
    addNodeRows(body, stats.incomeYTD);
    body->addLayout(CardRows::totalRow(CardRows::total(income, true, TextRole::positive)));
    body->addWidget(CardRows::divider());
    body->addWidget(CardRows::heading(QStringLiteral("Expenses")));
    addNodeRows(body, stats.spendingYTD);
    body->addLayout(CardRows::totalRow(CardRows::total(spending, true)));
    body->addWidget(CardRows::divider());
    // The net needs both sums, and is empty if either one is or if the difference itself is.
    // Income of 500000 and spending of 320000 give 180000 cents.
    const std::optional<qint64> net
        = income && spending ? Money::difference(*income, *spending) : std::optional<qint64>();
    body->addLayout(CardRows::row(CardRows::heading(QStringLiteral("Net")), CardRows::total(net, true)));
    return card;
}

DashCard* incomeCard(const std::optional<HomeStats>& read)
{
    auto* card = new DashCard(QStringLiteral("Income: Last 365 Days"), CardAccent::income);
    if (!read) {
        card->body()->addWidget(new ReadingBar);
        return card;
    }
    // Tested before the slices are made, so that figures marked too large neither reach the bar
    // nor pass for "No income".
    if (read->tooLarge) {
        card->body()->addLayout(CardRows::totalRow(CardRows::total(std::nullopt, true)));
        return card;
    }
    const QList<IncomeSlice> slices = incomeSlices(read->income12);
    if (slices.isEmpty()) {
        card->body()->addWidget(CardRows::muted(QStringLiteral("No income in the last 365 days.")));
        return card;
    }
    card->body()->addWidget(new IncomeBar(slices));
    // The legend walks the same list the bar was given, one row to a slice in the same order.
    for (const IncomeSlice& slice : slices) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        // The dot is chosen by the slice's own `index`, not by its place in this loop, so
        // reordering the rows would not change its dot.
        row->addWidget(new LegendDot(slice.index), 0, Qt::AlignVCenter);
        auto* text = new QLabel(slice.id + QStringLiteral(": ") + Money::formatWithSymbol(slice.cents));
        // `slice.id` goes into the text unescaped, so the label must not interpret it as rich
        // text.
        text->setTextFormat(Qt::PlainText);
        text->setObjectName(QStringLiteral("incomeLegend"));
        row->addWidget(text, 1);
        card->body()->addLayout(row);
    }
    return card;
}

} // namespace vesmor::HomeCards
