/*
 * Compares loadRegister with a slower calculation that is simple enough to check by eye. Set-up
 * opens a generated book and swells its largest account; every case then loads the register for a
 * source and a set of filters and compares rows, running balances and sort orders. The expected
 * side comes from plainBalances and plainRows, which use plain SQL, the register statement and the
 * category filter.
 */
#include "register/RegisterLoad.h"

#include "book/BookGenerator.h"
#include "database/Database.h"
#include "register/CategoryFilter.h"
#include "register/RegisterQueries.h"
#include "register/RegisterSort.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"

#include <algorithm>

using namespace vesmor;

namespace {

// A register load on a generated book, its largest account pushed past the row cap, held to the
// plain way: the full rows of the register statement, and running balances summed here over
// every row of the account, oldest first.
class RegisterLoadPlainTest : public test::StoreFixture {
protected:
    // A fixed now keeps the date bounds the same for the load and for the expected rows.
    test::FixedClock clock {QDateTime(QDate(2025, 6, 30), QTime(12, 0))};
    test::ScratchSettings settings;

    void SetUp() override
    {
        StoreFixture::SetUp();
        // Stops the set-up if the book could not be opened, because the statements below need its
        // accounts.
        ASSERT_NO_FATAL_FAILURE(openGeneratedBook({.transactions = 10000}));
        largest = scalar(
            "SELECT account_id FROM transactions GROUP BY account_id ORDER BY COUNT(*) DESC LIMIT 1");
        // Older rows than the book's own, enough to pass the cap, some on one day in id order.
        sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)\n"
                           "INSERT INTO transactions(account_id, date, payee, amount_cents)\n"
                           "SELECT %2, date('2000-01-01', '+' || (i / 40) || ' days'), 'Old ' || (i % 30), "
                           "i % 1999 - 1000 FROM n")
                .arg(kRegisterRowLimit)
                .arg(largest));
        // The rows were inserted with plain SQL, so the store has to be told to read anew.
        store->reload();
    }

    // Gives each transaction the sum of all amounts up to and including its own. The id breaks
    // ties within a day: amounts of 500 and then -200 on one date give 500 and 300.
    QHash<qint64, qint64> plainBalances(qint64 accountID)
    {
        QHash<qint64, qint64> balances;
        Database::Statement rows = store->db()->prepare(QStringLiteral(
            "SELECT id, amount_cents FROM transactions WHERE account_id = ? ORDER BY date, id"));
        rows.bind({accountID});
        qint64 running = 0;
        while (rows.step()) {
            running += rows.int64(1);
            balances.insert(rows.int64(0), running);
        }
        return balances;
    }

    // The register's rows the plain way: the statement's full rows, then the drill path.
    QList<Txn> plainRows(
        const RegisterSource& source, const RegisterFilters& filters, const QHash<qint64, qint64>& balances)
    {
        RegisterQuery query = registerQuery(source, filters,
            DateOptions::bounds(filters.dateOption, filters.customFrom, filters.customTo, DateUtil::now()));
        // Running balances belong to a single account; a source over all accounts gets none.
        if (source.accountID)
            query.balances = balances;
        QList<Txn> rows = transactions(*store, query);
        const CategoryPathFilter drill(*store, source.categoryPath);
        // Removing rows this way keeps the others in the order of the statement, which the
        // comparison relies on.
        rows.removeIf([&](const Txn& row) {
            return !drill.passes(row.id, row.splitCount, row.transferAccount, row.category);
        });
        return rows;
    }

    qint64 largest = 0;
};

TEST_F(RegisterLoadPlainTest, LoadsGiveThePlainRowsOrdersAndBalances)
{
    RegisterFilters lastYear = RegisterFilters::initial();
    // Only the option is changed; the range itself stays the one the initial filters hold.
    lastYear.dateOption = DateOption::custom;
    RegisterFilters payments = RegisterFilters::initial();
    payments.type = TxnTypeFilter::payments;
    // Taken from a split row of the largest account, so that the first five letters of a real
    // payee serve as search text. An empty payee would make the search cases search for nothing,
    // hence the check below.
    const QString payee
        = store->db()
              ->query<QString>(QStringLiteral("SELECT payee FROM transactions WHERE account_id = ? "
                                              "AND split_count > 0 LIMIT 1"),
                  {largest}, [](const Database::Row& row) { return row.text(0); })
              .value(0);
    ASSERT_FALSE(payee.isEmpty());
    const struct {
        const char* name;
        RegisterSource source;
        RegisterFilters filters;
    } cases[] = {
        {"whole account", {.accountID = largest}, RegisterFilters::initial()},
        {"account, last year", {.accountID = largest}, lastYear},
        {"account, payments", {.accountID = largest}, payments},
        {"account, search", {.accountID = largest, .search = payee.left(5)}, RegisterFilters::initial()},
        {"account, drill path", {.accountID = largest, .categoryPath = {"Food"}}, RegisterFilters::initial()},
        {"all accounts", {}, RegisterFilters::initial()},
        {"all accounts, search", {.search = payee.left(5)}, lastYear},
    };
    for (const auto& shown : cases) {
        SCOPED_TRACE(shown.name);
        // New for every case, so each load has to fill the balances from nothing.
        RegisterBalances balances;
        const RegisterLoad load = loadRegister(*store, shown.source, shown.filters, balances);
        const QHash<qint64, qint64> expectedBalances
            = shown.source.accountID ? plainBalances(*shown.source.accountID) : QHash<qint64, qint64>();
        if (shown.source.accountID) {
            // Holds for filtered cases as well: the balances cover the whole account, since a
            // running balance also counts the rows a filter hides.
            EXPECT_EQ(balances.byID, expectedBalances);
        }
        QList<Txn> stored;
        for (qsizetype row = 0; row < load.rows.size(); ++row) {
            // Rows with an id below 1 are not stored transactions, and the plain statement cannot
            // return them.
            if (load.rows.id(row) >= 1)
                stored << load.rows.txn(row);
        }
        const QList<Txn> expected = plainRows(shown.source, shown.filters, expectedBalances);
        ASSERT_EQ(stored, expected);
        // Two empty lists would be equal too, so each case must really show rows.
        ASSERT_FALSE(expected.isEmpty());
        // Each key is sorted both ways, once on the compact rows and once on full transactions.
        // The two orders must match exactly, so ties have to be broken alike in both forms.
        for (RegisterSort key : {RegisterSort::date, RegisterSort::check, RegisterSort::payee,
                 RegisterSort::category, RegisterSort::tags, RegisterSort::transfer, RegisterSort::memo,
                 RegisterSort::account, RegisterSort::amount}) {
            for (bool ascending : {true, false})
                EXPECT_EQ(registerOrder(load.rows, key, ascending),
                    registerOrder(load.rows.toList(), key, ascending));
        }
    }
    // The book's splits and transfers are among the rows compared.
    const QList<Txn> whole = registerRows(*store, {.accountID = largest}).toList();
    EXPECT_TRUE(std::any_of(whole.cbegin(), whole.cend(), [](const Txn& row) { return row.splitCount > 0; }));
    EXPECT_TRUE(std::any_of(
        whole.cbegin(), whole.cend(), [](const Txn& row) { return !row.transferAccount.isEmpty(); }));
}

} // namespace
