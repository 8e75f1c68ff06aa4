/*
 * Builds and runs the SQL behind registers and reconciliations, and makes the writes that go with
 * them: new accounts, valuations, cleared marks and finished reconciliations. A RegisterQuery
 * becomes one statement whose arguments follow its placeholders, and full rows come back through
 * one shared column list. The cleared mark ties the parts together: empty, '*' for cleared and 'X'
 * for reconciled, which the updates here leave alone. Writes run inside the store's attempt. A
 * failing register query is reported to the store, while look-ups such as lastReconciliation
 * quietly answer with nothing.
 */
#include "register/RegisterQueries.h"

#include "core/DateUtil.h"
#include "core/Money.h"
#include "core/OpeningBalance.h"
#include "core/Utf8Text.h"
#include "database/Database.h"
#include "schedule/ScheduledOccurrences.h"
#include "store/AppStore.h"

namespace vesmor {

namespace {

// The readers take the columns by number, so their order is a contract: RegisterLoading too takes
// the id from column 0 and the day from column 3. The inner join leaves out a transaction whose
// account row does not exist.
const QString selectList = QStringLiteral(
    "SELECT t.id, t.account_id, a.name, t.date, t.check_no, t.payee, t.memo, t.category, t.tag,\n"
    "       t.transfer_account, t.amount_cents, t.cleared, t.split_count\n"
    "FROM transactions t JOIN accounts a ON a.id = t.account_id");

// The condition for one search word, with 12 placeholders, of which the eighth compares the
// amount. The outer bracket stays open so that wordAlternatives can add to it, and appendSearch
// closes it. A day is matched in two spellings: 2024-03-15 is also found by "03/15/24".
const QString wordClause = QStringLiteral(
    " AND (t.payee LIKE ? OR t.memo LIKE ? OR t.category LIKE ? OR t.tag LIKE ?\n"
    "      OR t.check_no LIKE ? OR a.name LIKE ? OR t.transfer_account LIKE ?\n"
    "      OR printf('%.2f', t.amount_cents / 100.0) LIKE ?\n"
    "      OR t.date LIKE ?\n"
    "      OR (substr(t.date,6,2) || '/' || substr(t.date,9,2) || '/' || substr(t.date,3,2)) LIKE ?\n"
    "      OR EXISTS (SELECT 1 FROM splits s WHERE s.txn_id = t.id\n"
    "                 AND (s.category LIKE ? OR s.memo LIKE ?))");

Txn readTxn(const Database::Row& row)
{
    return Txn {row.int64(0), row.int64(1), row.text(2), row.text(3), row.text(4), row.text(5), row.text(6),
        row.text(7), row.text(8), row.text(9), row.int64(10), row.text(11), int(row.int64(12))};
}

// Reads the rows of a long register. Neighbouring rows often repeat a text (the account, the day,
// the cleared mark, a category): such a text is shared with the row before instead of being
// decoded and allocated again, which is most of the cost of a 100,000-row list.
class RegisterRowReader {
public:
    Txn operator()(const Database::Row& row)
    {
        return Txn {row.int64(0), row.int64(1), text(row, 2), text(row, 3), text(row, 4), text(row, 5),
            text(row, 6), text(row, 7), text(row, 8), text(row, 9), row.int64(10), text(row, 11),
            int(row.int64(12))};
    }

private:
    QString text(const Database::Row& row, int column)
    {
        Previous& previous = previous_[column];
        const QByteArrayView bytes = row.bytes(column);
        // Comparing the raw bytes spares a repeated text its decoding, and QString shares its data
        // when it is copied.
        if (bytes != QByteArrayView(previous.bytes)) {
            previous.bytes = bytes.toByteArray();
            previous.text = decodeUtf8(bytes);
        }
        return previous.text;
    }

    struct Previous {
        QByteArray bytes;
        QString text;
    };
    // Indexed by column number, the highest being 11 for the cleared mark. Reading a text from a
    // later column needs a longer array.
    Previous previous_[12];
};

// "-12.50" for -1250: the running balance as the search compares it. Unsigned arithmetic keeps
// the smallest 64-bit value exact.
QString twoDecimals(qint64 cents)
{
    const bool negative = cents < 0;
    // The sign is kept apart because whole-number division would lose it: -5 has the magnitude 5,
    // which gives 0 and "05", so the text is "-0.05".
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + QLatin1Char('.')
        + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString placeholders(qsizetype count)
{
    // A count of 3 gives "?,?,?". A count of 0 gives an empty text, and SQLite accepts IN () as a
    // list that matches no row.
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QLatin1Char(','));
}

// The extra alternatives of one search word: a status word and running balances.
QString wordAlternatives(
    const QString& word, const QString& amountText, const QList<std::pair<qint64, QString>>& balanceTexts)
{
    QString extra;
    const QString lower = word.toLower();
    // With at least three letters, "cle" also finds cleared rows and "rec" reconciled ones, while
    // "re" is looked up only as ordinary text.
    if (lower.size() >= 3) {
        if (QStringLiteral("cleared").startsWith(lower))
            extra += QStringLiteral(" OR t.cleared = '*'");
        if (QStringLiteral("reconciled").startsWith(lower))
            extra += QStringLiteral(" OR t.cleared = 'X'");
    }
    // Every text contains the empty one, so without the second test a word with no amount text
    // would list every balance. A balance of -1250 cents reads "-12.50" and is found by "12.5".
    if (!balanceTexts.isEmpty() && !amountText.isEmpty()) {
        QStringList ids;
        for (const auto& [id, text] : balanceTexts) {
            if (text.contains(amountText))
                ids.append(QString::number(id));
        }
        // Ids are numbers of our own, never typed text, so they may stand in the statement.
        if (!ids.isEmpty())
            extra += QStringLiteral(" OR t.id IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return extra;
}

void appendSearch(const RegisterQuery& query, QString& sql, QList<DbValue>& args)
{
    const QStringList words = query.search.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    // The balances are put into words once, before the loop, because each search word is compared
    // with all of them.
    QList<std::pair<qint64, QString>> balanceTexts;
    balanceTexts.reserve(query.balances.size());
    for (auto it = query.balances.cbegin(); it != query.balances.cend(); ++it)
        balanceTexts.append({it.key(), twoDecimals(it.value())});

    // Each word adds a condition of its own joined by AND, so a row must match all the words,
    // though each may match in a different column.
    for (const QString& word : words) {
        const QString pattern = QLatin1Char('%') + word + QLatin1Char('%');
        // SQL prints the amount without thousands separators, so "1,250" is compared there as
        // "1250"; the other columns get the word as typed.
        const QString amountText = Money::stripCurrency(QString(word).remove(QLatin1Char(',')));
        const QString amountPattern = QLatin1Char('%') + amountText + QLatin1Char('%');
        sql += wordClause + wordAlternatives(word, amountText, balanceTexts) + QLatin1Char(')');
        // Seven patterns, the amount and four more patterns fill the 12 placeholders of
        // wordClause. A condition added there needs its argument here at the same position.
        for (int i = 0; i < 7; ++i)
            args.append(pattern);
        args.append(amountPattern);
        for (int i = 0; i < 4; ++i)
            args.append(pattern);
    }
}

} // namespace

// Gives nothing for an unknown id and for a failing query alike.
std::optional<Txn> transaction(const AppStore& store, qint64 id)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    try {
        const QList<Txn> rows
            = db->query<Txn>(selectList + QStringLiteral("\nWHERE t.id = ?"), {id}, readTxn);
        if (!rows.isEmpty())
            return rows.first();
    } catch (const UserError&) {
        // A single look-up fails quietly: the caller shows nothing.
    }
    return std::nullopt;
}

// Conditions and arguments are appended side by side, because the placeholders are filled by
// position. The three arguments of olderThan must stay the last ones: RegisterLoading overwrites
// them in place to run the same statement again from a later row.
RegisterStatement registerStatement(const RegisterQuery& query)
{
    // A condition that is always true lets every clause below begin with AND.
    QString sql = selectList + QStringLiteral("\nWHERE 1=1");
    QList<DbValue> args;
    // An account takes precedence; the kinds count only when no account is set.
    if (query.accountID) {
        sql += QStringLiteral(" AND t.account_id = ?");
        args.append(*query.accountID);
    } else if (query.kinds) {
        sql += QStringLiteral(" AND a.kind IN (") + placeholders(query.kinds->size()) + QLatin1Char(')');
        for (const QString& kind : *query.kinds)
            args.append(kind);
    }
    if (query.from) {
        sql += QStringLiteral(" AND t.date >= ?");
        args.append(*query.from);
    }
    if (query.to) {
        sql += QStringLiteral(" AND t.date <= ?");
        args.append(*query.to);
    }
    // An amount of 0 falls under neither payments nor deposits.
    switch (query.type) {
    case TxnTypeFilter::payments:
        sql += QStringLiteral(" AND t.amount_cents < 0");
        break;
    case TxnTypeFilter::deposits:
        sql += QStringLiteral(" AND t.amount_cents > 0");
        break;
    case TxnTypeFilter::transfers:
        // A split with a line to another account moves money between accounts too.
        sql += QStringLiteral(" AND (t.transfer_account <> '' OR (t.split_count > 0 AND EXISTS (SELECT 1 "
                              "FROM splits s WHERE s.txn_id = t.id AND s.transfer_account <> '')))");
        break;
    case TxnTypeFilter::any:
        break;
    }
    switch (query.status) {
    case StatusFilter::notCleared:
        sql += QStringLiteral(" AND t.cleared = ''");
        break;
    case StatusFilter::cleared:
        sql += QStringLiteral(" AND t.cleared = '*'");
        break;
    case StatusFilter::reconciled:
        sql += QStringLiteral(" AND t.cleared = 'X'");
        break;
    case StatusFilter::any:
        break;
    }
    appendSearch(query, sql, args);
    // A list that is set but empty gives no rows, whereas one that is not set narrows nothing.
    if (query.ids) {
        sql += QStringLiteral(" AND t.id IN (") + placeholders(query.ids->size()) + QLatin1Char(')');
        for (qint64 id : *query.ids)
            args.append(id);
    }
    // Goes on below a given row in the order of the list: after id 42 on 2024-03-15 come the
    // smaller ids of that day, then the earlier days. The day alone would skip or repeat rows when
    // a day holds several.
    if (query.olderThan) {
        sql += QStringLiteral(" AND (t.date < ? OR (t.date = ? AND t.id < ?))");
        args << query.olderThan->first << query.olderThan->first << query.olderThan->second;
    }
    // The limit stands in the text as a number and is not bound, which leaves the arguments of
    // olderThan last.
    sql += QStringLiteral(" ORDER BY t.date DESC, t.id DESC LIMIT %1")
               .arg(query.limit.value_or(kRegisterRowLimit));
    return {sql, args};
}

QList<Txn> transactions(AppStore& store, const RegisterQuery& query)
{
    Database* db = store.db();
    if (!db)
        return {};
    const RegisterStatement statement = registerStatement(query);
    try {
        // The reader remembers the texts of the row before, so each query starts with a fresh one.
        return db->query<Txn>(statement.sql, statement.args, RegisterRowReader());
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        return {};
    }
}

namespace {

// A search of spaces alone counts as none, since appendSearch finds no words in it either. With
// otherFilter the caller rules occurrences out for a reason the query does not hold.
bool showsOccurrences(const RegisterQuery& query, bool otherFilter)
{
    return query.accountID && !otherFilter
        && query.search.split(QLatin1Char(' '), Qt::SkipEmptyParts).isEmpty()
        && query.status == StatusFilter::any && query.type != TxnTypeFilter::transfers;
}

// Repeats in code what registerStatement asks in SQL about days and type, as occurrences do not
// come from that statement. Both ends of the range are included. Search, status and transfers need
// no test here, because showsOccurrences has already turned such queries away.
bool passesFilters(const RegisterQuery& query, const Txn& row)
{
    if (query.from && row.date < *query.from)
        return false;
    if (query.to && row.date > *query.to)
        return false;
    if (query.type == TxnTypeFilter::payments)
        return row.amountCents < 0;
    if (query.type == TxnTypeFilter::deposits)
        return row.amountCents > 0;
    return true;
}

} // namespace

OccurrenceRows registerOccurrences(
    const AppStore& store, const RegisterQuery& query, int lookaheadDays, bool otherFilter)
{
    OccurrenceRows occurrences;
    if (!showsOccurrences(query, otherFilter))
        return occurrences;
    for (const GhostRow& ghost : ghostTransactions(store, *query.accountID, lookaheadDays)) {
        if (!passesFilters(query, ghost.txn))
            continue;
        // Row and reference are added together, so each listed occurrence can be traced by its id.
        occurrences.txns.append(ghost.txn);
        occurrences.ghosts.insert(ghost.txn.id, ghost.ref);
    }
    return occurrences;
}

namespace {

// Account names are compared the way a user reads them: "Savings", "savings " and " SAVINGS"
// are one name.
QString nameKey(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

// Reports a problem by throwing a UserError: addAccount lets it end the attempt,
// newAccountNameProblem catches it for its message. The names are compared in code, where case
// folding goes beyond the ASCII letters that SQLite folds by itself, so "École" and "école" are
// one name.
void checkNewAccountName(Database& db, const QString& name)
{
    if (name.trimmed().isEmpty())
        throw UserError(QStringLiteral("Enter a name for the account."));
    const QString key = nameKey(name);
    const QStringList existing = db.query<QString>(
        "SELECT name FROM accounts", {}, [](const Database::Row& row) { return row.text(0); });
    for (const QString& other : existing) {
        if (nameKey(other) == key) {
            throw UserError(QStringLiteral("An account named “%1” already exists. Choose another name.")
                                .arg(other.trimmed()));
        }
    }
}

const QString valuationInsert
    = QStringLiteral("INSERT INTO valuations(account_id, date, value_cents) VALUES (?,?,?)");

} // namespace

std::optional<qint64> addAccount(AppStore& store, const QString& name, AccountKind kind, qint64 openingCents)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    std::optional<qint64> added;
    const bool done = store.attempt([&] {
        // The account and its opening amount arrive together or not at all.
        Database::Transaction tx(*db);
        checkNewAccountName(*db, name);
        const qint64 id = db->run(QStringLiteral("INSERT INTO accounts(name, kind) VALUES (?,?)"),
            {name, AccountKinds::rawValue(kind)});
        // Kinds that are valued take the opening amount as a valuation of today, the others as a
        // transaction of today. An amount of 0 writes neither.
        if (openingCents != 0) {
            const QString today = DateUtil::todayISO();
            if (AccountKinds::isValuation(kind)) {
                db->run(valuationInsert, {id, today, openingCents});
            } else {
                // The mark 'X' makes the opening amount count in reconciledBalance at once and
                // keeps it out of unreconciled.
                db->run(
                    QStringLiteral("INSERT INTO transactions(account_id, date, payee, amount_cents, cleared, "
                                   "category)\n"
                                   "VALUES (?,?,?,?,'X','')"),
                    {id, today, OpeningBalance::payee(), openingCents});
            }
        }
        tx.commit();
        // Set only after the commit, so an id is handed out only for an account that was saved.
        added = id;
    });
    if (!done)
        return std::nullopt;
    store.reload();
    return added;
}

// Makes the same check as addAccount without writing anything. No answer means that no problem was
// found or that there is no database; a failure to read the names comes back as its message.
std::optional<QString> newAccountNameProblem(const AppStore& store, const QString& name)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    try {
        checkNewAccountName(*db, name);
    } catch (const UserError& error) {
        return error.message();
    }
    return std::nullopt;
}

bool addValuation(AppStore& store, qint64 accountID, const QString& date, qint64 cents)
{
    Database* db = store.db();
    if (!db)
        return false;
    // A single insert stands or falls by itself, so no transaction is opened, and the store
    // reloads only after a success.
    if (!store.attempt([&] { db->run(valuationInsert, {accountID, date, cents}); }))
        return false;
    store.reload();
    return true;
}

// SUM over no rows is NULL in SQL, which COALESCE turns into 0. A missing database or a failing
// query gives 0 too, so a caller cannot tell these from a true balance of 0.
qint64 reconciledBalance(const AppStore& store, qint64 accountID)
{
    Database* db = store.db();
    if (!db)
        return 0;
    try {
        return db
            ->query<qint64>(QStringLiteral("SELECT COALESCE(SUM(amount_cents),0) FROM transactions WHERE "
                                           "account_id = ? AND cleared = 'X'"),
                {accountID}, [](const Database::Row& row) { return row.int64(0); })
            .value(0);
    } catch (const UserError&) {
        return 0;
    }
}

// Gives uncleared and cleared rows alike, oldest first, with the day `through` included. An empty
// list can also mean that the read failed; unreconciledAmong keeps the two cases apart.
QList<Txn> unreconciled(const AppStore& store, qint64 accountID, const QString& through)
{
    Database* db = store.db();
    if (!db)
        return {};
    try {
        return db->query<Txn>(selectList
                + QStringLiteral("\nWHERE t.account_id = ? AND t.cleared <> 'X' AND t.date <= ?\n"
                                 "ORDER BY t.date, t.id"),
            {accountID, through}, readTxn);
    } catch (const UserError&) {
        return {};
    }
}

// Checks the given ids again and leaves out those that are gone, reconciled, dated later or in
// another account. Nothing means that the read failed, an empty list that no id qualifies. The
// rows follow the order of the set, which QSet leaves unspecified, so a caller that needs an order
// must sort them.
std::optional<QList<Txn>> unreconciledAmong(
    const AppStore& store, qint64 accountID, const QString& through, const QSet<qint64>& ids)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    try {
        Database::Statement one = db->prepare(selectList
            + QStringLiteral("\nWHERE t.id = ? AND t.account_id = ? AND t.cleared <> 'X' AND t.date <= ?"));
        QList<Txn> rows;
        for (const qint64 id : ids) {
            one.bind({id, accountID, through});
            // Stepping until no row is left finishes the statement before it is bound to the next
            // id.
            while (one.step())
                rows << readTxn(one.row());
        }
        return rows;
    } catch (const UserError&) {
        return std::nullopt;
    }
}

// Marks all the ids in one transaction. Reconciled rows are passed over without an error, so
// success does not mean that every id was changed. Unlike finishReconciliation, it does not call
// reload itself.
bool setCleared(AppStore& store, const QList<qint64>& txnIDs, bool cleared)
{
    Database* db = store.db();
    if (!db)
        return false;
    return store.attempt([&] {
        Database::Transaction tx(*db);
        Database::Statement update = db->prepare(
            QStringLiteral("UPDATE transactions SET cleared = ? WHERE id = ? AND cleared <> 'X'"));
        const QString mark = cleared ? QStringLiteral("*") : QString();
        for (qint64 id : txnIDs) {
            update.bind({mark, id});
            while (update.step()) { }
        }
        tx.commit();
    });
}

void toggleClearedBeside(AppStore& store, qint64 txnID)
{
    // Ticks made while an earlier one is on its way to the disk follow it in turn.
    store.afterCommitsBeside([&store, txnID] {
        // The database is fetched when the callback runs, not when it is queued. The store is held
        // by reference and must outlive the callback.
        Database* db = store.db();
        if (!db)
            return;
        const bool handedOn = store.attempt([&] {
            Database::Transaction tx(*db);
            // The new mark is worked out from the stored one, so two ticks on an uncleared row
            // give '*' and then the empty mark again.
            db->run(
                QStringLiteral("UPDATE transactions SET cleared = CASE cleared WHEN '*' THEN '' ELSE '*' END "
                               "WHERE id = ? AND cleared <> 'X'"),
                {txnID});
            // The landing bumps the revision whatever result it is told. The key of a register's
            // load holds the revision, so the registers then read again what is really stored.
            tx.commitBeside(store.commitLanding([&store](bool) { store.bumpRevision(); }));
        });
        // A failed attempt bumps the revision as well, so that a register does not go on showing a
        // mark that was not saved.
        if (!handedOn)
            store.bumpRevision();
    });
}

// Takes the ending balance and the adjustment as given and does not check them against the rows.
// Adjustment, marks and the record of the reconciliation share one transaction.
bool finishReconciliation(AppStore& store, qint64 accountID, const QString& statementDate, qint64 endingCents,
    qint64 adjustmentCents)
{
    Database* db = store.db();
    if (!db)
        return false;
    const bool done = store.attempt([&] {
        Database::Transaction tx(*db);
        if (adjustmentCents != 0) {
            // IGNORE lets an Adjustment category that is already there stand as it is.
            db->run(QStringLiteral(
                "INSERT OR IGNORE INTO categories(name, description, is_income, is_tax) VALUES "
                "('Adjustment', '', 0, 0)"));
            db->run(QStringLiteral(
                        "INSERT INTO transactions(account_id, date, payee, memo, amount_cents, cleared, "
                        "category)\n"
                        "VALUES (?,?,?,?,?,'*','Adjustment')"),
                {accountID, statementDate, QStringLiteral("Reconcile adjustment"),
                    QStringLiteral("Reconcile adjustment to statement dated ") + statementDate,
                    adjustmentCents});
        }
        // This must come after the adjustment, which was inserted as '*' on the statement's day
        // and becomes 'X' here with the rest. Cleared rows dated after the statement keep their
        // '*'.
        db->run(
            QStringLiteral(
                "UPDATE transactions SET cleared = 'X' WHERE account_id = ? AND cleared = '*' AND date <= ?"),
            {accountID, statementDate});
        db->run(QStringLiteral(
                    "INSERT INTO reconciliations(account_id, statement_date, ending_cents, finished_at) "
                    "VALUES (?,?,?,?)"),
            {accountID, statementDate, endingCents, DateUtil::todayISO()});
        tx.commit();
    });
    if (done)
        store.reload();
    return done;
}

std::optional<LastReconciliation> lastReconciliation(const AppStore& store, qint64 accountID)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    try {
        // The latest statement wins, not the one finished last; of two for the same day, the
        // higher id is taken.
        const QList<LastReconciliation> rows = db->query<LastReconciliation>(
            QStringLiteral("SELECT statement_date, ending_cents FROM reconciliations WHERE account_id = ?\n"
                           "ORDER BY statement_date DESC, id DESC LIMIT 1"),
            {accountID}, [](const Database::Row& row) {
                return LastReconciliation {row.text(0), row.int64(1)};
            });
        if (!rows.isEmpty())
            return rows.first();
    } catch (const UserError&) {
        // Shown only as a hint in the account header: a failure shows none.
    }
    return std::nullopt;
}

} // namespace vesmor
