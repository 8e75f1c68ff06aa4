/*
 * Writes the budget's items, amounts, income ends and templates to the database. The public
 * functions wrap their SQL in a lambda for change(), which supplies the transaction and the
 * revision, so the helpers taking a Database must run inside it. An amount lives in one of two
 * tables: budget_amounts holds from a month on, budget_overrides for one month, and setAmount
 * picks between them. Functions given a BudgetPlan decide from that plan rather than querying
 * again, so it has to match what the file holds.
 */
#include "budget/BudgetChanges.h"

#include "budget/BudgetPlanLoad.h"
#include "database/Database.h"
#include "store/AppStore.h"

namespace vesmor {

namespace {

// The conflict target needs a unique key over item_id and month, or SQLite rejects the statement.
// With it, a second write for the same pair replaces the cents.
const char* const overrideUpsert = "INSERT INTO budget_overrides(item_id, month, cents) VALUES (?,?,?)\n"
                                   "ON CONFLICT(item_id, month) DO UPDATE SET cents = excluded.cents";
const char* const amountUpsert = "INSERT INTO budget_amounts(item_id, month, cents) VALUES (?,?,?)\n"
                                 "ON CONFLICT(item_id, month) DO UPDATE SET cents = excluded.cents";
const char* const overrideRemoval = "DELETE FROM budget_overrides WHERE item_id = ? AND month = ?";

// Runs `work` in one transaction on the open file and raises the revision when it committed.
// False with no file open or when anything failed (the error message then says what).
template<class Work> bool change(AppStore& store, Work&& work)
{
    Database* db = store.db();
    if (!db)
        return false;
    // The transaction lives inside the lambda, so an exception from `work` skips commit() and
    // destroys `tx` before attempt() returns false.
    const bool done = store.attempt([&] {
        Database::Transaction tx(*db);
        work(*db);
        tx.commit();
    });
    // Raised only after the commit, so a reader reacting to the new revision finds the rows
    // already written.
    if (done)
        store.bumpRevision();
    return done;
}

QString costTypeText(std::optional<BudgetCostType> costType)
{
    return costType ? BudgetCostTypes::rawValue(*costType) : QString();
}

// Takes up to two statements, so it counts on the caller's transaction. Say 5000 holds from
// 2024-01 with an override of 7000 for 2024-03: setting 6000 from 2024-03 on drops the override
// and adds an amount row for 2024-03, while January's row stays and still serves the months
// before.
void setAmount(Database& db, qint64 itemID, qint64 cents, const QString& month, bool thisMonthOnly)
{
    if (thisMonthOnly) {
        db.run(overrideUpsert, {itemID, month, cents});
        return;
    }
    // An override left on this month would go on hiding the new amount there. Overrides of later
    // months are kept.
    db.run(overrideRemoval, {itemID, month});
    db.run(amountUpsert, {itemID, month, cents});
}

void insertItems(Database& db, const QList<std::pair<QString, qint64>>& lines, const QString& group,
    BudgetFreq freq, std::optional<BudgetCostType> costType, const BudgetMonth& from)
{
    // Read once, inside the transaction, then counted up locally: with a highest sort_order of 7,
    // three lines get 8, 9 and 10. An empty table gives 1.
    qint64 position = db.query<qint64>("SELECT COALESCE(MAX(sort_order), 0) + 1 FROM budget_items", {},
                            [](const Database::Row& row) { return row.int64(0); })
                          .value(0, 1);
    for (const auto& [category, cents] : lines) {
        // The item goes in first because its amount row needs the new id that run() returns.
        const qint64 id = db.run(
            "INSERT INTO budget_items(category, grp, sort_order, freq, cost_type) VALUES (?,?,?,?,?)",
            {category, group, position, BudgetFreqs::rawValue(freq), costTypeText(costType)});
        db.run("INSERT INTO budget_amounts(item_id, month, cents) VALUES (?,?,?)", {id, from.key(), cents});
        ++position;
    }
}

} // namespace

bool addBudgetItem(AppStore& store, const QString& category, const QString& group, BudgetFreq freq,
    std::optional<BudgetCostType> costType, qint64 cents, const BudgetMonth& from)
{
    return change(store, [&](Database& db) {
        insertItems(db, {{category, cents}}, group, freq, costType, from);
    });
}

bool addBudgetItems(AppStore& store, const QList<std::pair<QString, qint64>>& lines, const QString& group,
    BudgetFreq freq, std::optional<BudgetCostType> costType, const BudgetMonth& from)
{
    // Returns before change(), so this false comes without an error message, unlike a failed
    // write.
    if (lines.isEmpty())
        return false;
    return change(store, [&](Database& db) { insertItems(db, lines, group, freq, costType, from); });
}

bool setBudgetAmount(
    AppStore& store, qint64 itemID, qint64 cents, const BudgetMonth& month, bool thisMonthOnly)
{
    return change(store, [&](Database& db) { setAmount(db, itemID, cents, month.key(), thisMonthOnly); });
}

bool setBudgetCostType(AppStore& store, qint64 itemID, BudgetCostType costType)
{
    return change(store, [&](Database& db) {
        db.run("UPDATE budget_items SET cost_type = ? WHERE id = ?",
            {BudgetCostTypes::rawValue(costType), itemID});
    });
}

bool editBudgetItem(AppStore& store, qint64 itemID, const BudgetItemEdit& edit, const BudgetMonth& month)
{
    // Succeeds even with no file open, since change() is never reached.
    if (edit.isEmpty())
        return true;
    return change(store, [&](Database& db) {
        if (edit.group)
            db.run("UPDATE budget_items SET grp = ? WHERE id = ?", {*edit.group, itemID});
        if (edit.costType)
            db.run("UPDATE budget_items SET cost_type = ? WHERE id = ?",
                {BudgetCostTypes::rawValue(*edit.costType), itemID});
        // Tests whether an amount is present, not its value, so an amount of 0 is written too.
        if (edit.cents)
            setAmount(db, itemID, *edit.cents, month.key(), edit.thisMonthOnly);
    });
}

bool setBudgetGroup(AppStore& store, qint64 itemID, const QString& group)
{
    return change(store, [&](Database& db) {
        db.run("UPDATE budget_items SET grp = ? WHERE id = ?", {group, itemID});
    });
}

bool removeBudgetItem(
    AppStore& store, const BudgetItem& item, const BudgetPlan& plan, const BudgetMonth& from)
{
    return change(store, [&](Database& db) {
        // Month keys compare as text, which follows the calendar because year and month have fixed
        // widths. An item first counting in 2024-01 and removed from 2024-04 gets ends_month
        // 2024-04, the first month without it; one first counting in 2024-04 is deleted.
        if (plan.firstMonth(item) < from.key())
            db.run("UPDATE budget_items SET ends_month = ? WHERE id = ?", {from.key(), item.id});
        else
            db.run("DELETE FROM budget_items WHERE id = ?", {item.id});
    });
}

bool removeIncomeSource(AppStore& store, const BudgetIncomeSource& source, const BudgetMonth& from)
{
    return change(store, [&](Database& db) {
        // A source starting in `from` itself is deleted, since ending it there would leave a span
        // of no months.
        if (source.startMonth < from.key())
            db.run("UPDATE budget_income SET end_month = ? WHERE id = ?", {from.key(), source.id});
        else
            db.run("DELETE FROM budget_income WHERE id = ?", {source.id});
    });
}

std::optional<int> copyPreviousBudget(AppStore& store, const BudgetPlan& plan, const BudgetMonth& month)
{
    int count = 0;
    const bool done = change(store, [&](Database& db) {
        for (const BudgetItem& item : plan.activeItems(month)) {
            const std::optional<qint64> last = plan.amount(item, month.previous());
            const std::optional<qint64> now = plan.amount(item, month);
            // Both months need an amount, so an item that had none last month is skipped. With
            // 5000 last month and 6000 now, `month` gets an override of 5000 and the following
            // months keep 6000.
            if (last && now && *last != *now) {
                db.run(overrideUpsert, {item.id, month.key(), *last});
                ++count;
            }
        }
    });
    // A count of 0 means the write worked but nothing differed; a failed write gives no count,
    // whatever the loop had reached.
    return done ? std::optional<int>(count) : std::nullopt;
}

bool saveBudgetTemplate(
    AppStore& store, const QString& name, const BudgetPlan& plan, const BudgetMonth& month)
{
    // Keyed by category, so if two active items share one, the later item's amount is stored.
    QMap<QString, qint64> amounts;
    for (const BudgetItem& item : plan.activeItems(month)) {
        if (const std::optional<qint64> cents = plan.amount(item, month))
            amounts.insert(item.category, *cents);
    }
    const QString json = QString::fromUtf8(encodeTemplateAmounts(amounts));
    return change(store, [&](Database& db) {
        // NOCASE folds ASCII letters only: "Holiday" replaces "holiday", but names differing in
        // the case of an accented letter stay separate. Sharing the transaction with the insert
        // keeps the old template if the insert fails.
        db.run("DELETE FROM budget_templates WHERE name = ? COLLATE NOCASE", {name});
        db.run("INSERT INTO budget_templates(name, json) VALUES (?,?)", {name, json});
    });
}

std::optional<int> applyBudgetTemplate(AppStore& store, const BudgetTemplate& budgetTemplate,
    const BudgetPlan& plan, const BudgetMonth& month, bool thisMonthOnly)
{
    int count = 0;
    const bool done = change(store, [&](Database& db) {
        for (const BudgetItem& item : plan.activeItems(month)) {
            const auto wanted = budgetTemplate.amounts.constFind(item.category);
            if (wanted == budgetTemplate.amounts.constEnd())
                continue;
            // An item with no amount in `month` compares unequal to any value, so it receives the
            // template's amount and is counted.
            if (plan.amount(item, month) == *wanted)
                continue;
            setAmount(db, item.id, *wanted, month.key(), thisMonthOnly);
            ++count;
        }
    });
    return done ? std::optional<int>(count) : std::nullopt;
}

bool deleteBudgetTemplate(AppStore& store, qint64 templateID)
{
    return change(
        store, [&](Database& db) { db.run("DELETE FROM budget_templates WHERE id = ?", {templateID}); });
}

} // namespace vesmor
