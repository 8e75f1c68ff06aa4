/*
 * Writes a made-up household into the database inside one transaction. The first pass inserts the
 * accounts, gives investments a series of valuations and the others an opening balance, and
 * collects the accounts used for everyday spending. The second pass goes through two years day by
 * day and books random payments on those accounts, each matched by an equal income. The random
 * numbers come from a fixed seed, while the dates are counted back from today.
 */
#include "SampleBook.h"

#include "database/Database.h"

#include <QDate>
#include <QRandomGenerator>

namespace vesmor::test {

namespace {

// The kind decides how the opening amount is written: as valuations for investments, as one
// transaction for the others.
struct SampleAccount {
    const char* name;
    const char* kind;
    int hidden;
    qint64 opening; // cents; for investments the latest valuation
};

// Debts are negative: the mortgage's -31250000 cents are 312,500.00 owed. An amount of 0 is still
// written, as an opening transaction or as valuations of 0.
const SampleAccount sampleAccounts[] = {
    {"Everyday Checking", "checking", 0, 482000},
    {"Joint Checking", "checking", 0, 215000},
    {"Bills Account", "checking", 0, 90000},
    {"Old Checking", "checking", 1, 0},
    {"Wallet", "cash", 0, 12000},
    {"Emergency Savings", "savings", 0, 1250000},
    {"Holiday Savings", "savings", 0, 320000},
    {"High Yield Savings", "savings", 0, 2840000},
    {"Money Market Fund", "moneyMarket", 0, 970000},
    {"Visa Rewards", "creditCard", 0, -50000},
    {"Store Card", "creditCard", 0, 0},
    {"Travel Card", "creditCard", 0, -12000},
    {"Home Equity Line", "lineOfCredit", 0, -1800000},
    {"Brokerage", "investment", 0, 8423150},
    {"Roth IRA", "ira", 0, 6120433},
    {"Company 401(k)", "k401", 0, 18877210},
    {"College 529", "plan529", 0, 2410000},
    {"Family Trust", "trust", 0, 4300000},
    {"Kids UGMA", "ugma", 0, 655000},
    {"Crypto Wallet", "otherInvestment", 0, 0},
    {"House", "asset", 0, 48500000},
    {"Car", "asset", 0, 1850000},
    {"Art Collection", "asset", 0, 600000},
    {"Owed by Sam", "liability", 0, -25000},
    {"Car Loan", "loanAuto", 0, -1240000},
    {"Mortgage", "mortgage", 0, -31250000},
    {"Student Loan", "loanStudent", 0, -1890000},
    {"HELOC Draw", "loanHomeEquity", 0, -450000},
    {"Personal Loan", "loan", 0, -300000},
    {"Boat Loan", "loanConsumer", 0, -820000},
};

// Both bounds are in cents and included. Equal bounds give a fixed price, as for Streamly at 1599.
struct Spend {
    const char* payee;
    const char* category;
    qint64 low;
    qint64 high;
};

const Spend spends[] = {
    {"Greenleaf Market", "Food:Groceries", 2500, 18000},
    {"Corner Bistro", "Food:Dining", 1500, 9500},
    {"City Power", "Utilities:Electric", 6000, 16000},
    {"Waterworks", "Utilities:Water", 3000, 7000},
    {"Fuel Stop", "Auto:Fuel", 3000, 8000},
    {"Bookshop", "Leisure:Books", 900, 4500},
    {"Pharmacy", "Health:Pharmacy", 700, 6000},
    {"Streamly", "Leisure:Subscriptions", 1599, 1599},
    {"Hardware Barn", "Home:Repairs", 1200, 25000},
};

} // namespace

void writeSampleBook(Database& db)
{
    // The order of the draws matters: one more or one fewer, or a changed table of spends, shifts
    // the payments that come after it.
    QRandomGenerator random(20240515);
    Database::Transaction tx(db);
    Database::Statement account = db.prepare("INSERT INTO accounts(name, kind, hide_lists) VALUES (?, ?, ?)");
    Database::Statement txn = db.prepare("INSERT INTO transactions(account_id, date, payee, amount_cents, "
                                         "cleared, category) VALUES (?,?,?,?,?,?)");
    Database::Statement valuation
        = db.prepare("INSERT INTO valuations(account_id, date, value_cents) VALUES (?,?,?)");
    const QDate today = QDate::currentDate();
    const QDate start = today.addYears(-2);
    QList<qint64> spending;
    for (const SampleAccount& sample : sampleAccounts) {
        account.bind({QString::fromUtf8(sample.name), QString::fromUtf8(sample.kind), sample.hidden});
        account.step();
        // Read before the next insert, which would replace it with the ID of a transaction or
        // valuation.
        const qint64 id = db.lastInsertRowId();
        const QString kind = QString::fromUtf8(sample.kind);
        // Has to list the investment kinds used in the table above. One left out would get an
        // opening transaction and no valuations.
        const bool investing
            = QStringList {"investment", "ira", "k401", "plan529", "trust", "ugma", "otherInvestment"}
                  .contains(kind);
        if (investing) {
            for (int month = 24; month >= 0; --month) {
                // Grows in a straight line by 0.6% of the final value a month. Brokerage starts 24
                // months back at 8423150 * 0.856, cut to 7210216, and reaches 8423150 today, after
                // 25 valuations.
                const qint64 value = qint64(sample.opening * (1.0 - month * 0.006));
                valuation.bind({id, today.addMonths(-month).toString(Qt::ISODate), value});
                valuation.step();
            }
            continue;
        }
        txn.bind({id, start.toString(Qt::ISODate), QStringLiteral("Opening Balance"), sample.opening,
            QStringLiteral("X"), QString()});
        txn.step();
        // Eight accounts qualify, the hidden Old Checking among them. The list must not be empty,
        // as the payments below pick from it by index.
        if (kind == "checking" || kind == "creditCard" || kind == "cash")
            spending << id;
    }
    // A few thousand everyday payments, paid back by salaries, that leave the balances near
    // where they started.
    for (int day = 0; day < start.daysTo(today); ++day) {
        const QString date = start.addDays(day).toString(Qt::ISODate);
        // Zero to four payments a day, two on average, so roughly 1460 over the two years and
        // twice as many rows with the incomes.
        const int count = int(random.bounded(5));
        for (int i = 0; i < count; ++i) {
            const Spend& spend = spends[random.bounded(int(std::size(spends)))];
            // bounded() leaves out its upper limit, so the + 1 makes the high price possible. For
            // Streamly it becomes bounded(1), which is 0, and the price stays 1599.
            const qint64 cents = spend.low + qint64(random.bounded(int(spend.high - spend.low + 1)));
            const qint64 accountID = spending.at(int(random.bounded(int(spending.size()))));
            // Payments of the last 30 days stay uncleared: of 730 days, day 699 is marked X and
            // day 700 is not.
            txn.bind({accountID, date, QString::fromUtf8(spend.payee), -cents,
                day < start.daysTo(today) - 30 ? QStringLiteral("X") : QString(),
                QString::fromUtf8(spend.category)});
            txn.step();
            // Same account, date and amount as the payment, so the pair adds up to zero. It is
            // cleared at once, so in the last 30 days the cleared balance runs ahead of the full
            // one.
            txn.bind({accountID, date, QStringLiteral("Payroll"), cents, QStringLiteral("X"),
                QStringLiteral("Income:Salary")});
            txn.step();
        }
    }
    tx.commit();
}

} // namespace vesmor::test
