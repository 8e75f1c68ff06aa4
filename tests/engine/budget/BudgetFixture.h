/*
 * Gives the budget tests a ready store and short writers for the rows they need. Categories and
 * income sources go in by plain SQL, while budget items go through addBudgetItem, so item() also
 * exercises the store's own write. Tests then read back either the loaded plan or the raw table
 * cells through rows().
 */
#pragma once

#include "budget/BudgetChanges.h"
#include "budget/BudgetMonth.h"
#include "budget/BudgetPlanLoad.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/LedgerRows.h"
#include "support/TxnFixture.h"

namespace vesmor::test {

// A started store on a fresh file (today 2024-05-15) with one checking account, and helpers
// to write categories, spending and budget items.
class BudgetFixture : public TxnFixture {
protected:
    // Set by SetUp; txn() falls back to it when its account argument is 0.
    qint64 checking = 0;

    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
    }

    static BudgetMonth month(const char* key)
    {
        return BudgetMonth::fromKey(QString::fromLatin1(key)).value();
    }

    // Categories as the category manager stores them; the store's lists follow.
    void categories(const QStringList& names, bool income = false)
    {
        for (const QString& name : names)
            store->db()->run(
                "INSERT OR IGNORE INTO categories(name, is_income) VALUES (?, ?)", {name, income ? 1 : 0});
        // The inserts go past the store's own methods, so its category lists need this reload to
        // show the new names.
        store->reload();
    }

    qint64 txn(const QString& date, qint64 cents, const QString& category, const QString& payee = {},
        qint64 account = 0)
    {
        return addRow(*store->db(),
            LedgerRow {.account = account ? account : checking,
                .date = date,
                .cents = cents,
                .payee = payee,
                .category = category});
    }

    // A budgeted category through the store, and its id.
    qint64 item(const QString& category, qint64 cents, const char* from,
        BudgetFreq freq = BudgetFreq::monthly, const QString& group = QStringLiteral("General"))
    {
        EXPECT_TRUE(addBudgetItem(*store, category, group, freq, std::nullopt, cents, month(from)));
        // The highest id is the new row's because the add just above was the last insert.
        return scalar("SELECT MAX(id) FROM budget_items");
    }

    qint64 income(const QString& name, qint64 cents, IncomeFreq freq, const QString& start,
        const QString& category = {}, const QString& match = {})
    {
        return store->db()->run("INSERT INTO budget_income(name, category, cents, freq, start_month, "
                                "payee_match) VALUES (?,?,?,?,?,?)",
            {name, category, cents, IncomeFreqs::rawValue(freq), start, match});
    }

    BudgetPlan plan() { return loadBudgetPlan(*store); }

    QStringList rows(const QString& sql)
    {
        // Cells are joined as text in column order, so an empty one shows as two bars in a row, as
        // in Salary||10000|monthly.
        return store->db()->query<QString>(sql, {}, [](const Database::Row& r) {
            QStringList cells;
            for (int c = 0; c < r.columnCount(); ++c)
                cells << r.text(c);
            return cells.join(u'|');
        });
    }
};

} // namespace vesmor::test
