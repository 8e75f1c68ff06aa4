/*
 * Stores scheduled series in the `scheduled` table and turns their occurrences into transactions.
 * Rows are read into a ScheduledItem, whose rule lists the dates; the done count is the position
 * in that list where the due occurrences begin, so paying, skipping and changing a rule all come
 * down to writing that count. Changes run inside AppStore::attempt, where a UserError stops the
 * work, and the store is reloaded or its revision bumped only after success. Split lines are kept
 * in the series as JSON text.
 */
#include "schedule/Schedule.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "editor/TransactionEditing.h"
#include "store/AppStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sqlite3.h>

#include <limits>

namespace vesmor {

namespace {

// scheduleRow reads these columns by position, so both must change together; second_day comes last
// and is column 18.
const QString selectList = QStringLiteral(
    "SELECT id, account_id, payee, memo, category, tag, check_no, amount_cents, splits_json,\n"
    "       freq, interval, day_of_month, weekday, start_date, end_mode, end_count, end_date, done_count, "
    "second_day\n"
    "FROM scheduled");

// As a limit for occurrences() it never stops the list in practice: the rule's end, the `until`
// day or the walk's own period limit does.
constexpr qint64 kEveryOccurrence = std::numeric_limits<qint64>::max();

// Stored numbers are taken as they are, but one beyond the range of a rule field reads as the
// nearest value the field holds instead of wrapping around to an unrelated one.
int ruleNumber(const Database::Row& row, int column)
{
    return int(std::clamp<qint64>(
        row.int64(column), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QDate storedDay(const QString& text)
{
    // An invalid start would make occurrences() return nothing, so a text that is no date reads as
    // today instead.
    return ScheduleFormat::iso(text).value_or(DateUtil::today());
}

ScheduledItem scheduleRow(const Database::Row& row)
{
    ScheduledItem item;
    item.id = row.int64(0);
    item.accountID = row.int64(1);
    item.payee = row.text(2);
    item.memo = row.text(3);
    item.category = row.text(4);
    item.tag = row.text(5);
    item.checkNo = row.text(6);
    item.amountCents = row.int64(7);
    item.splitsJSON = row.text(8);
    ScheduleRule& rule = item.rule;
    // An unknown frequency text reads as monthly and, below, an unknown end as never, so the
    // series still loads.
    rule.frequency = ScheduleFrequencies::fromRaw(row.text(9)).value_or(ScheduleFrequency::monthly);
    rule.interval = ruleNumber(row, 10);
    rule.dayOfMonth = ruleNumber(row, 11);
    rule.weekday = ruleNumber(row, 12);
    rule.start = storedDay(row.text(13));
    rule.end = ScheduleEnds::fromRaw(row.text(14)).value_or(ScheduleEnd::never);
    rule.endCount = ruleNumber(row, 15);
    rule.endDate = storedDay(row.text(16));
    // A negative count would number occurrences below zero, which no row id can stand for.
    item.doneCount = std::max<qint64>(0, row.int64(17));
    rule.secondDay = ruleNumber(row, 18);
    return item;
}

// The order must match the column lists of both the INSERT in addSchedule and the UPDATE in
// updateScheduleRule, from freq to end_date and then second_day.
QList<DbValue> ruleParams(const ScheduleRule& rule)
{
    return {ScheduleFrequencies::rawValue(rule.frequency), rule.interval, rule.dayOfMonth, rule.weekday,
        DateUtil::iso(rule.start), ScheduleEnds::rawValue(rule.end), rule.endCount,
        DateUtil::iso(rule.endDate), rule.secondDay};
}

qint64 plusOne(qint64 count)
{
    // Stays at the largest value instead of overflowing, which is undefined for signed numbers.
    return count < kEveryOccurrence ? count + 1 : count;
}

// The done count of a series under a new rule: what lies before the old next due day stays done.
// A finished series keeps as done what the old rule had up to its last occurrence, so that a
// later end (after 24 instead of 12) brings the new occurrences due instead of marking them done.
qint64 recountDone(const ScheduledItem& old, const ScheduleRule& rule)
{
    if (old.doneCount < 1)
        return 0;
    // Asks for one date more than are done, so that the last one, if the old rule reaches that
    // far, is the next due day. With 3 done of a series on the 1st from January, the list ends at
    // 1 April.
    const QList<QDate> oldDates = old.rule.occurrences(plusOne(old.doneCount));
    if (oldDates.isEmpty())
        return 0;
    // The new rule is counted up to the day before the next due day. In that example the limit is
    // 31 March; a new rule on the 15th from January has 3 dates by then, so 15 April comes due
    // next.
    if (oldDates.size() > old.doneCount)
        return rule.occurrences(kEveryOccurrence, oldDates.last().addDays(-1)).size();
    // The old rule has no further date, so its last one is included: 12 monthly dates done stay 12
    // when the end moves to 24, and the 13th comes due.
    return rule.occurrences(kEveryOccurrence, oldDates.last()).size();
}

void requireChangedRow(Database& db, const QString& message)
{
    // SQLite reports the rows of the latest INSERT, UPDATE or DELETE on this connection, so this
    // must directly follow the statement it checks. A matched row counts even when its values stay
    // the same; 0 means that no row had the id.
    if (sqlite3_changes(db.handle()) == 0)
        throw UserError(message);
}

// Twice a month on one day would enter two transactions on the same day every month.
void requireTwoDays(const ScheduleRule& rule)
{
    if (rule.frequency == ScheduleFrequency::twiceMonth && rule.dayOfMonth == rule.secondDay)
        throw UserError(QStringLiteral("Choose two different days of the month for a schedule that repeats "
                                       "twice a month."));
}

const QString goneWhileUpdating
    = QStringLiteral("This scheduled transaction was deleted meanwhile, so its new schedule wasn't saved.");
const QString goneWhileSkipping
    = QStringLiteral("This scheduled transaction was deleted meanwhile, so nothing was skipped.");
const QString goneWhileEntering
    = QStringLiteral("This scheduled transaction was deleted meanwhile, so nothing was entered.");

// Writes the index plus one, which also marks every earlier occurrence done: index 4 stores 5, and
// occurrence 5 is due next. Throws with `goneMessage` when the series no longer exists.
void markDone(Database& db, const GhostRef& ref, const QString& goneMessage)
{
    db.run(QStringLiteral("UPDATE scheduled SET done_count = ? WHERE id = ?"),
        {plusOne(ref.index), ref.scheduleID});
    requireChangedRow(db, goneMessage);
}

QSet<qint64> attachedSchedules(Database& db)
{
    const QList<qint64> ids = db.query<qint64>(QStringLiteral("SELECT schedule_id FROM schedule_attachments"),
        {}, [](const Database::Row& row) { return row.int64(0); });
    return QSet<qint64>(ids.cbegin(), ids.cend());
}

TxnDraft occurrenceDraft(const ScheduledItem& item, const QDate& day)
{
    TxnDraft draft;
    draft.accountID = item.accountID;
    draft.date = day.startOfDay();
    draft.checkNo = item.checkNo;
    draft.payee = item.payee;
    draft.memo = item.memo;
    draft.category = item.category;
    draft.tag = item.tag;
    draft.amountCents = item.amountCents;
    // Stored text that can't be decoded gives no split lines, and the draft then carries just the
    // series' own category and amount.
    draft.splits = decodeSplits(item.splitsJSON);
    draft.attachmentFromSchedule = item.id;
    return draft;
}

// An occurrence below the done count was entered or skipped already, for instance from a list
// that had not caught up yet: acting on it again would enter it twice or make done ones due.
bool alreadyDone(const ScheduledItem& item, const GhostRef& ref)
{
    // With 3 done, index 2 is refused while 3 is accepted, and so is 5, which then takes 3 and 4
    // along as done.
    return ref.index < item.doneCount;
}

} // namespace

QList<ScheduledItem> schedules(const AppStore& store, std::optional<qint64> accountID)
{
    Database* db = store.db();
    if (!db)
        return {};
    try {
        if (accountID)
            return db->query<ScheduledItem>(
                selectList + QStringLiteral(" WHERE account_id = ? ORDER BY id"), {*accountID}, scheduleRow);
        return db->query<ScheduledItem>(selectList + QStringLiteral(" ORDER BY id"), {}, scheduleRow);
    } catch (const UserError&) {
        // A list that cannot be read shows as empty; the next change will say what is wrong.
        return {};
    }
}

std::optional<ScheduledItem> schedule(const AppStore& store, qint64 id)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    try {
        const QList<ScheduledItem> rows
            = db->query<ScheduledItem>(selectList + QStringLiteral(" WHERE id = ?"), {id}, scheduleRow);
        if (!rows.isEmpty())
            return rows.first();
    } catch (const UserError&) {
        // A series that cannot be read is treated as gone.
    }
    return std::nullopt;
}

std::optional<QDate> nextOccurrence(const ScheduledItem& item)
{
    // Asks for one date beyond the done ones; a list that doesn't reach that length means the rule
    // has ended. With 2 done the third date is the answer, while 12 done under an end after 12
    // gives a list of 12 and so nothing.
    const QList<QDate> dates = item.rule.occurrences(plusOne(item.doneCount));
    if (dates.size() <= item.doneCount)
        return std::nullopt;
    return dates.last();
}

bool addSchedule(AppStore& store, const TxnDraft& draft, const ScheduleRule& rule)
{
    Database* db = store.db();
    if (!db)
        return false;
    // Filled inside the attempt but handed to the store only after it succeeds, so a failed insert
    // leaves the store's set as it was.
    QSet<qint64> attached;
    bool madeCategories = false;
    const bool added = store.attempt([&] {
        // Checked before the transaction starts, so a refused rule writes nothing, not even
        // categories.
        requireTwoDays(rule);
        Database::Transaction transaction(*db);
        // A series files under categories the books know, so that a rename or a deletion of
        // one reaches it like any row.
        const qint64 changesBefore = sqlite3_total_changes64(db->handle());
        ensureDraftCategories(*db, draft);
        // Compares the connection's running total of changed rows, because the count of the latest
        // statement alone would miss earlier ones, or show an older one when nothing was written.
        madeCategories = sqlite3_total_changes64(db->handle()) != changesBefore;
        // The eight template values come first, then the nine of ruleParams; the done count is a
        // literal 0, so a new series starts with its first occurrence due.
        const qint64 id = db->run(
            QStringLiteral(
                "INSERT INTO scheduled(account_id, payee, memo, category, tag, check_no, amount_cents, "
                "splits_json,\n"
                "                      freq, interval, day_of_month, weekday, start_date, end_mode, "
                "end_count, end_date, second_day, done_count)\n"
                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)"),
            QList<DbValue> {draft.accountID, draft.payee, draft.memo, draft.category, draft.tag,
                draft.checkNo, draft.amountCents, encodeSplits(draft.splits)}
                + ruleParams(rule));
        // Copies inside the database, without loading the data here. A transaction without an
        // attachment selects no row, and nothing is inserted.
        if (draft.id) {
            db->run(
                QStringLiteral("INSERT OR REPLACE INTO schedule_attachments(schedule_id, name, size, added, "
                               "data)\n"
                               "SELECT ?, name, size, added, data FROM attachments WHERE txn_id = ?"),
                {id, *draft.id});
        }
        // Read before the commit on the same connection, so it already includes the row just
        // copied.
        attached = attachedSchedules(*db);
        transaction.commit();
    });
    if (!added)
        return false;
    // Set before the revision moves, so that code answering the new revision finds the ids up to
    // date.
    store.setAttachedScheduleIDs(attached);
    // New categories belong in every list of them at once.
    if (madeCategories)
        store.reload();
    else
        store.bumpRevision();
    return true;
}

bool updateScheduleRule(AppStore& store, qint64 id, const ScheduleRule& rule)
{
    Database* db = store.db();
    if (!db)
        return false;
    const bool updated = store.attempt([&] {
        requireTwoDays(rule);
        // schedule() hides read errors, so a failing read ends up here as a deleted series too.
        // The old item is needed because the new done count depends on the old rule's dates.
        const std::optional<ScheduledItem> old = schedule(store, id);
        if (!old)
            throw UserError(goneWhileUpdating);
        db->run(
            QStringLiteral(
                "UPDATE scheduled SET freq = ?, interval = ?, day_of_month = ?, weekday = ?, start_date = "
                "?,\n"
                "       end_mode = ?, end_count = ?, end_date = ?, second_day = ?, done_count = ? WHERE id = "
                "?"),
            ruleParams(rule) + QList<DbValue> {recountDone(*old, rule), id});
        // Catches a series deleted between the read above and the update.
        requireChangedRow(*db, goneWhileUpdating);
    });
    if (updated)
        store.bumpRevision();
    return updated;
}

bool deleteSchedule(AppStore& store, qint64 id)
{
    Database* db = store.db();
    if (!db)
        return false;
    const bool deleted = store.attempt([&] {
        Database::Transaction transaction(*db);
        // Both deletes share one transaction, so neither the series nor its attachment is left
        // alone. Deleting a series that is already gone changes no row and still counts as
        // success.
        db->run(QStringLiteral("DELETE FROM schedule_attachments WHERE schedule_id = ?"), {id});
        db->run(QStringLiteral("DELETE FROM scheduled WHERE id = ?"), {id});
        transaction.commit();
    });
    if (!deleted)
        return false;
    // Works on a copy and writes it back only if the id was in it.
    QSet<qint64> attached = store.attachedScheduleIDs();
    if (attached.remove(id))
        store.setAttachedScheduleIDs(attached);
    store.bumpRevision();
    return true;
}

bool payOccurrence(AppStore& store, const GhostRef& ref)
{
    Database* db = store.db();
    if (!db)
        return false;
    const std::optional<ScheduledItem> item = schedule(store, ref.scheduleID);
    // Returns without setting a message, unlike skipOccurrence, which reports a missing series.
    if (!item || alreadyDone(*item, ref))
        return false;
    // The day comes from the caller's GhostRef and isn't worked out again from the rule.
    const TxnDraft draft = occurrenceDraft(*item, ref.date);
    // The transaction and the done count go together: an entered occurrence never stays due.
    const bool entered = store.attempt([&] {
        Database::Transaction transaction(*db);
        writeTransaction(*db, draft);
        // Throws if the series vanished since it was read; the commit is then not reached, so the
        // transaction just written isn't kept without its done mark.
        markDone(*db, ref, goneWhileEntering);
        transaction.commit();
    });
    // A new transaction changes the books themselves, so this reloads; skipping only moves a count
    // and bumps the revision.
    if (entered)
        store.reload();
    return entered;
}

bool skipOccurrence(AppStore& store, const GhostRef& ref)
{
    Database* db = store.db();
    if (!db)
        return false;
    const std::optional<ScheduledItem> item = schedule(store, ref.scheduleID);
    if (!item) {
        // Set by hand because this read happens outside attempt.
        store.setErrorMessage(goneWhileSkipping);
        return false;
    }
    if (alreadyDone(*item, ref))
        return false;
    // A single UPDATE is atomic in SQLite, so no explicit transaction is opened here.
    const bool skipped = store.attempt([&] { markDone(*db, ref, goneWhileSkipping); });
    if (skipped)
        store.bumpRevision();
    return skipped;
}

QString encodeSplits(const QList<SplitDraft>& splits)
{
    if (splits.isEmpty())
        return QStringLiteral("[]");
    QJsonArray lines;
    for (const SplitDraft& split : splits) {
        // The member names must match those decodeSplits looks up, and every value has to be text,
        // or decoding drops all the lines.
        lines.append(QJsonObject {{QStringLiteral("category"), split.category},
            {QStringLiteral("tag"), split.tag}, {QStringLiteral("transfer"), split.transfer},
            {QStringLiteral("memo"), split.memo}, {QStringLiteral("amount"), split.amountText}});
    }
    return QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact));
}

QList<SplitDraft> decodeSplits(const QString& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    // Empty or malformed text parses to a null document, which is no array, so it ends here as
    // well.
    if (!document.isArray())
        return {};
    QList<SplitDraft> splits;
    for (const QJsonValue& value : document.array()) {
        // One bad line discards them all, including those already read, so a split never comes
        // back with some of its lines missing.
        if (!value.isObject())
            return {};
        const QJsonObject line = value.toObject();
        for (auto member = line.begin(); member != line.end(); ++member) {
            // Applies to every member, even names not read below: an amount stored as the number 5
            // rather than the text "5" gives no lines. A missing member passes and reads as empty
            // text.
            if (!member.value().isString())
                return {};
        }
        SplitDraft split;
        split.category = line.value(QStringLiteral("category")).toString();
        split.tag = line.value(QStringLiteral("tag")).toString();
        split.transfer = line.value(QStringLiteral("transfer")).toString();
        split.memo = line.value(QStringLiteral("memo")).toString();
        split.amountText = line.value(QStringLiteral("amount")).toString();
        splits.append(split);
    }
    return splits;
}

} // namespace vesmor
