/*
 * Turns the rows of the budget tables into one plan in memory, and converts a template's amounts
 * to and from JSON text. The loader runs one reader per table in a fixed order, and each reader
 * maps columns by position. Stored text that cannot be understood, such as an unknown frequency or
 * a broken template, falls back to a default instead of failing the load. A database error does
 * end it, and goes to the store as a message.
 */
#include "budget/BudgetPlanLoad.h"

#include "core/UserError.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace vesmor {

namespace {

QList<BudgetItem> readItems(Database& db)
{
    return db.query<BudgetItem>(
        "SELECT id, category, grp, sort_order, freq, ends_month, cost_type FROM budget_items\n"
        "ORDER BY sort_order, category COLLATE NOCASE",
        {}, [](const Database::Row& row) {
            // The indexes follow the column order of the SELECT, so both must change together. The
            // cost type stays raw text, because effectiveCostType settles an empty or unknown one
            // later.
            return BudgetItem {row.int64(0), row.text(1), row.text(2), int(row.int64(3)),
                BudgetFreqs::fromRaw(row.text(4)).value_or(BudgetFreq::monthly), row.text(5), row.text(6)};
        });
}

QHash<qint64, QList<BudgetAmount>> readAmounts(Database& db)
{
    struct Row {
        qint64 item;
        BudgetAmount amount;
    };
    const QList<Row> rows
        = db.query<Row>("SELECT item_id, month, cents FROM budget_amounts ORDER BY item_id, month", {},
            [](const Database::Row& row) {
                return Row {row.int64(0), {row.text(1), row.int64(2)}};
            });
    QHash<qint64, QList<BudgetAmount>> amounts;
    // Appending keeps the query's month order, which gives each item the ascending list that
    // BudgetPlan::amounts promises. An item without rows gets no entry at all.
    for (const Row& row : rows)
        amounts[row.item].append(row.amount);
    return amounts;
}

QHash<qint64, QHash<QString, qint64>> readOverrides(Database& db)
{
    struct Row {
        qint64 item;
        QString month;
        qint64 cents;
    };
    const QList<Row> rows = db.query<Row>(
        "SELECT item_id, month, cents FROM budget_overrides", {}, [](const Database::Row& row) {
            return Row {row.int64(0), row.text(1), row.int64(2)};
        });
    QHash<qint64, QHash<QString, qint64>> overrides;
    // The query needs no order, since the result is looked up by key. A second row for the same
    // item and month would replace the first.
    for (const Row& row : rows)
        overrides[row.item].insert(row.month, row.cents);
    return overrides;
}

QList<BudgetIncomeSource> readIncome(Database& db)
{
    return db.query<BudgetIncomeSource>(
        "SELECT id, name, category, cents, freq, start_month, end_month, payee_match FROM budget_income\n"
        "ORDER BY name COLLATE NOCASE",
        {}, [](const Database::Row& row) {
            return BudgetIncomeSource {row.int64(0), row.text(1), row.text(2), row.int64(3),
                IncomeFreqs::fromRaw(row.text(4)).value_or(IncomeFreq::monthly), row.text(5), row.text(6),
                row.text(7)};
        });
}

QList<BudgetTemplate> readTemplates(Database& db)
{
    return db.query<BudgetTemplate>(
        "SELECT id, name, json FROM budget_templates ORDER BY name COLLATE NOCASE", {},
        [](const Database::Row& row) {
            // An undecodable template keeps its id and name, so it still appears in the list.
            return BudgetTemplate {row.int64(0), row.text(1),
                decodeTemplateAmounts(row.text(2).toUtf8()).value_or(QMap<QString, qint64>())};
        });
}

} // namespace

QByteArray encodeTemplateAmounts(const QMap<QString, qint64>& amounts)
{
    QJsonObject object;
    for (auto entry = amounts.cbegin(); entry != amounts.cend(); ++entry)
        object.insert(entry.key(), entry.value());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QMap<QString, qint64>> decodeTemplateAmounts(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    QMap<QString, qint64> amounts;
    for (auto member = object.constBegin(); member != object.constEnd(); ++member) {
        // toInteger gives its fall-back for anything but a whole number that fits; two different
        // fall-backs tell a fraction or a text from a real value.
        const QJsonValue value = member.value();
        const qint64 cents = value.toInteger(0);
        // A stored 12.5 gives 0 and then 1, so the whole object is refused; a real 0 gives 0 both
        // times and passes.
        if (cents != value.toInteger(1))
            return std::nullopt;
        amounts.insert(member.key(), cents);
    }
    return amounts;
}

BudgetPlan loadBudgetPlan(AppStore& store)
{
    Database* db = store.db();
    BudgetPlan plan;
    if (!db)
        return plan;
    // Each field is assigned only after its reader has returned, so a table that fails midway
    // leaves its field empty rather than half filled.
    try {
        plan.items = readItems(*db);
        plan.amounts = readAmounts(*db);
        plan.overrides = readOverrides(*db);
        plan.income = readIncome(*db);
        plan.templates = readTemplates(*db);
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
    }
    return plan;
}

} // namespace vesmor
