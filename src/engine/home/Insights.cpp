#include "home/Insights.h"

#include "core/AccountKind.h"
#include "core/DateUtil.h"
#include "core/OpeningBalance.h"
#include "core/TextPool.h"
#include "database/BesideReading.h"
#include "database/ConnectionSerial.h"
#include "database/Database.h"
#include "database/RangedFold.h"
#include "database/RegisterChangeLog.h"
#include "prefs/AppSettings.h"
#include "schedule/Schedule.h"
#include "store/AppStore.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vesmor {

namespace {

// One line as read. Its texts are indexes into the reader's pools: a line costs no text until
// its group turns out to be one the detectors can report on, which most groups of a book are not.
struct ReadLine {
    qint64 id = 0;
    qint64 cents = 0;
    QDate day;
    int date = 0;
    int payee = 0;
    int category = 0;
};

// The lines of one account and one payee, letter case aside.
struct Group {
    qint64 accountID = 0;
    QString accountName;
    std::vector<ReadLine> lines;
};

// Reads the lines and sorts them into groups in the order their first line was read. Account
// names, payees, categories and days repeat across a book's lines: each distinct text is made
// once and shared.
class LineReader {
public:
    // Gives the line's group, or -1 for a line that takes no part.
    template<class Row> int take(const Row& row)
    {
        // Lines come in day order, so the day text is nearly always the one before.
        const int date = dates_.intern(row.text(3));
        const QDate day = dayOfText(date);
        if (!day.isValid())
            return -1;
        const int payee = payees_.intern(row.text(4));
        const ReadLine line {row.int64(0), row.int64(6), day, date, payee, categories_.intern(row.text(5))};
        const int index = groupOf(row.int64(1), payee, row.text(2));
        groups_[size_t(index)].lines.push_back(line);
        return index;
    }

    // Takes out the lines of the transactions `ids`; gives the groups that lost a line.
    std::vector<int> removeLines(const QSet<qint64>& ids)
    {
        std::vector<int> touched;
        if (ids.isEmpty())
            return touched;
        // Named apart, not as a structured binding: clang 14 cannot capture one in a lambda.
        const auto bounds = std::minmax_element(ids.cbegin(), ids.cend());
        const qint64 lowest = *bounds.first;
        const qint64 highest = *bounds.second;
        for (size_t index = 0; index < groups_.size(); ++index) {
            std::vector<ReadLine>& lines = groups_[index].lines;
            const auto gone = std::remove_if(lines.begin(), lines.end(), [&](const ReadLine& line) {
                return line.id >= lowest && line.id <= highest && ids.contains(line.id);
            });
            if (gone != lines.end()) {
                lines.erase(gone, lines.end());
                touched.push_back(int(index));
            }
        }
        return touched;
    }

    std::vector<Group>& groups() { return groups_; }

    // Gives the account's lines its new name; gives the groups whose findings name it.
    std::vector<int> rename(qint64 accountID, QByteArrayView name)
    {
        std::vector<int> renamed;
        const auto known = accountNames_.find(accountID);
        if (known == accountNames_.end())
            return renamed;
        *known = QString::fromUtf8(name);
        for (size_t index = 0; index < groups_.size(); ++index) {
            if (groups_[index].accountID == accountID) {
                groups_[index].accountName = *known;
                renamed.push_back(int(index));
            }
        }
        return renamed;
    }

    // The group key of a scheduled series, or -1 when no line has that key.
    int groupIndex(qint64 accountID, const QString& payee)
    {
        const int key = lowerKeys_.intern(payee.toLower());
        if (key >= int(groupsOfKey_.size()))
            return -1;
        for (const GroupOfAccount& group : groupsOfKey_[key]) {
            if (group.accountID == accountID)
                return group.index;
        }
        return -1;
    }

    QList<InsightLine> linesOf(const Group& group) const
    {
        QList<InsightLine> lines;
        lines.reserve(qsizetype(group.lines.size()));
        for (const ReadLine& read : group.lines) {
            InsightLine line;
            line.id = read.id;
            line.accountID = group.accountID;
            line.accountName = group.accountName;
            line.date = dates_.text(read.date);
            line.day = read.day;
            line.payee = payees_.text(read.payee);
            line.category = categories_.text(read.category);
            line.cents = read.cents;
            lines.append(std::move(line));
        }
        return lines;
    }

private:
    QDate dayOfText(int date)
    {
        // Each day text is read once; the texts are ASCII where a day can be read at all.
        while (date >= int(days_.size()))
            days_.push_back(DateUtil::plainDay(QByteArrayView(dates_.text(int(days_.size())).toLatin1())));
        return days_[date];
    }

    const QString& accountName(qint64 accountID, QByteArrayView name)
    {
        auto found = accountNames_.find(accountID);
        if (found == accountNames_.end())
            found = accountNames_.insert(accountID, QString::fromUtf8(name));
        return *found;
    }

    int lowerKey(int payee)
    {
        if (payee >= int(lowerOfPayee_.size()))
            lowerOfPayee_.resize(payee + 1, -1);
        int& key = lowerOfPayee_[payee];
        if (key < 0)
            key = lowerKeys_.intern(payees_.text(payee).toLower());
        return key;
    }

    int groupOf(qint64 accountID, int payee, QByteArrayView accountText)
    {
        const int key = lowerKey(payee);
        if (key >= int(groupsOfKey_.size()))
            groupsOfKey_.resize(key + 1);
        // A payee is paid from few accounts: a short list, read without touching the groups,
        // beats a hash of every pair.
        std::vector<GroupOfAccount>& ofKey = groupsOfKey_[key];
        for (const GroupOfAccount& group : ofKey) {
            if (group.accountID == accountID)
                return group.index;
        }
        ofKey.push_back({accountID, int(groups_.size())});
        groups_.emplace_back(Group {accountID, accountName(accountID, accountText), {}});
        return int(groups_.size()) - 1;
    }

    TextPool dates_;
    std::vector<QDate> days_; // of each text of dates_, invalid where it cannot be read
    TextPool payees_;
    TextPool categories_;
    TextPool lowerKeys_;
    std::vector<int> lowerOfPayee_;
    QHash<qint64, QString> accountNames_;
    struct GroupOfAccount {
        qint64 accountID = 0;
        int index = 0;
    };
    std::vector<std::vector<GroupOfAccount>> groupsOfKey_; // by lower-cased payee
    std::vector<Group> groups_;
};

QString lineStatement()
{
    return QStringLiteral("SELECT COUNT(vesmor_fold(t.id, t.account_id, a.name, t.date, t.payee, t.category, "
                          "t.amount_cents))\n"
                          "FROM transactions t JOIN accounts a ON a.id = t.account_id\n"
                          "WHERE t.payee <> '' AND t.transfer_account = '' AND NOT %2 AND a.kind NOT IN (%1)\n"
                          "  AND t.date >= ? AND t.date < ?")
        .arg(AccountKinds::valuationSQLList(), OpeningBalance::sqlCondition());
}

// What the insights read of the clock: the days of the lines and each detector's recent days.
struct Window {
    QString from;
    QString to;
    InsightDetectors::RecentDays recent;

    static Window at(const QDateTime& now)
    {
        const QDateTime start = now.addMonths(-24);
        return {DateUtil::iso(start.isValid() ? start : now), DateUtil::iso(now),
            InsightDetectors::RecentDays::at(now)};
    }
    bool operator==(const Window&) const = default;
};

// Days per range of the window read side by side: some thirty ranges of a few thousand lines.
constexpr int daysPerRange = 24;

// Reads the window's lines into `reader`; false when the file or the statement fails, in which
// case nothing read counts.
bool readLines(Database& db, const Window& window, LineReader& reader)
{
    try {
        foldRowsInSpans(db, "transactions", lineStatement(), {},
            dayRangeBounds(window.from, window.to, daysPerRange), 7,
            [&reader](const auto& row) { reader.take(row); });
        return true;
    } catch (const UserError&) {
        return false;
    }
}

std::optional<QSet<QString>> readDismissed(const AppStore& store)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    try {
        const QList<QString> keys = db->query<QString>(QStringLiteral("SELECT key FROM insight_dismissals"),
            {}, [](const Database::Row& row) { return row.text(0); });
        return QSet<QString>(keys.cbegin(), keys.cend());
    } catch (const UserError&) {
        return std::nullopt;
    }
}

void sortByDayThenID(std::vector<ReadLine>& lines)
{
    const auto earlier
        = [](const ReadLine& a, const ReadLine& b) { return a.day != b.day ? a.day < b.day : a.id < b.id; };
    if (!std::is_sorted(lines.cbegin(), lines.cend(), earlier))
        std::stable_sort(lines.begin(), lines.end(), earlier);
}

// Each scheduled series stands for its account and payee: such a group needs no suggestion to
// schedule it, though its other findings still count.
std::vector<bool> scheduledGroups(const AppStore& store, LineReader& reader)
{
    std::vector<bool> scheduled(reader.groups().size(), false);
    for (const ScheduledItem& item : schedules(store)) {
        const int index = reader.groupIndex(item.accountID, item.payee);
        if (index >= 0)
            scheduled[index] = true;
    }
    return scheduled;
}

QList<Insight> findingsOf(
    const QList<InsightLine>& lines, bool scheduled, const InsightDetectors::RecentDays& recent)
{
    QList<Insight> found = InsightDetectors::duplicates(lines, recent);
    if (std::optional<Insight> insight = InsightDetectors::priceChange(lines, recent))
        found.append(std::move(*insight));
    if (std::optional<Insight> insight = InsightDetectors::unusualRepeat(lines, recent))
        found.append(std::move(*insight));
    if (!scheduled) {
        if (std::optional<Insight> insight = InsightDetectors::recurring(lines, recent))
            found.append(std::move(*insight));
    }
    return found;
}

// Newest first; on the same day by payee from the greatest text down, compared by code point
// after canonical composition so that two spellings of one accented name sort alike. Findings
// of one group keep the detectors' order.
void order(QList<Insight>& found)
{
    struct Keyed {
        QList<uint> date;
        QList<uint> payee;
        Insight insight;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(found.size());
    for (Insight& insight : found) {
        QList<uint> date = insight.date.normalized(QString::NormalizationForm_C).toUcs4();
        QList<uint> payee = insight.payee.normalized(QString::NormalizationForm_C).toUcs4();
        keyed.push_back({std::move(date), std::move(payee), std::move(insight)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.date != b.date ? a.date > b.date : a.payee > b.payee;
    });
    found.clear();
    for (Keyed& entry : keyed)
        found.append(std::move(entry.insight));
}

// The findings, and whether everything they depend on could be read: a list made without the
// ignored ones, or without any lines, is not one to keep.
struct Findings {
    QList<Insight> insights;
    bool complete = true;
};

// A group's findings before the ignored ones are taken out, and for which scheduled state.
struct GroupFindings {
    bool worked = false;
    bool scheduled = false;
    QList<Insight> found;
};

// The lines of the window and each group's findings, as of a mark in the register's change
// log: after a small change only the groups of the transactions it touched are worked out again.
struct KeptLines {
    Window window;
    QString currency;
    RegisterChangeMark mark;
    LineReader reader;
    std::vector<GroupFindings> findings; // by group
};

// Past this many changed transactions the window is read again.
constexpr qsizetype changeLimit = 2000;

const QList<Insight>& findingsOfGroup(KeptLines& kept, size_t index, bool scheduled)
{
    GroupFindings& group = kept.findings[index];
    if (group.worked && group.scheduled == scheduled)
        return group.found;
    group = {true, scheduled, {}};
    Group& lines = kept.reader.groups()[index];
    if (!lines.lines.empty()
        && InsightDetectors::mayReport(
            qsizetype(lines.lines.size()), lines.lines.back().day, kept.window.recent))
        group.found = findingsOf(kept.reader.linesOf(lines), scheduled, kept.window.recent);
    return group.found;
}

Findings assemble(const AppStore& store, KeptLines& kept)
{
    std::vector<Group>& groups = kept.reader.groups();
    kept.findings.resize(groups.size());
    const std::vector<bool> scheduled = scheduledGroups(store, kept.reader);
    // Only the groups with findings are put in the order one reading of the window meets them,
    // by day text and id of their first line: on a big book that is a few of many thousands.
    // A group whose findings are still worked out has the lines they were worked out from, in
    // order; only the others can have lines out of order.
    std::vector<size_t> reading;
    for (size_t index = 0; index < groups.size(); ++index) {
        if (groups[index].lines.empty())
            continue;
        if (!kept.findings[index].worked)
            sortByDayThenID(groups[index].lines);
        if (!findingsOfGroup(kept, index, scheduled[index]).isEmpty())
            reading.push_back(index);
    }
    if (reading.empty())
        return {};
    std::stable_sort(reading.begin(), reading.end(), [&groups](size_t a, size_t b) {
        const ReadLine& first = groups[a].lines.front();
        const ReadLine& second = groups[b].lines.front();
        return first.day != second.day ? first.day < second.day : first.id < second.id;
    });
    // Without the ignored list every finding shows: better than hiding what should show.
    const std::optional<QSet<QString>> ignored = readDismissed(store);

    QList<Insight> found;
    QSet<QString> shown;
    for (size_t index : reading) {
        for (const Insight& insight : kept.findings[index].found) {
            if ((ignored && ignored->contains(insight.id)) || shown.contains(insight.id))
                continue;
            shown.insert(insight.id);
            found.append(insight);
        }
    }
    order(found);
    return {found, ignored.has_value()};
}

// The findings name their account: those of a renamed one are worked out again under its new
// name, read as a reading of the window reads it.
void takeInRenames(Database& db, KeptLines& kept, const QSet<qint64>& accountIDs)
{
    Database::Statement name = db.prepare(QStringLiteral("SELECT name FROM accounts WHERE id = ?"));
    for (const qint64 accountID : accountIDs) {
        name.bind({accountID});
        if (!name.step())
            continue;
        for (int index : kept.reader.rename(accountID, name.row().bytes(0)))
            kept.findings[size_t(index)].worked = false;
    }
}

// Takes the changes since the kept mark into the kept lines: the lines of every changed
// transaction out, and those it has now read again. False when the log cannot tell the changes
// or a read fails; the kept lines are then of no use.
bool bringUpToDate(const AppStore& store, KeptLines& kept, const Window& window)
{
    Database* db = store.db();
    if (!db || !(kept.window == window) || kept.currency != AppSettings::currencyCode())
        return false;
    try {
        const std::optional<RegisterChanges> changes = registerChangesSince(*db, kept.mark, changeLimit);
        const std::optional<RegisterChangeMark> now = registerChangeMark(*db);
        if (!changes || !now)
            return false;
        // Lines read beside the window come with no findings yet.
        kept.findings.resize(kept.reader.groups().size());
        for (int index : kept.reader.removeLines(changes->txnIDs))
            kept.findings[size_t(index)].worked = false;
        takeInRenames(*db, kept, changes->renamedAccounts);
        if (!changes->txnIDs.isEmpty()) {
            QList<DbValue> args = dayRangeBounds(window.from, window.to, 0);
            QStringList marks;
            for (qint64 id : changes->txnIDs) {
                marks.append(QStringLiteral("?"));
                args.append(id);
            }
            kept.findings.resize(kept.reader.groups().size());
            foldRows(*db,
                lineStatement() + QStringLiteral(" AND t.id IN (") + marks.join(QLatin1Char(',')) + u')',
                args, 7, [&kept](const auto& row) {
                    const int index = kept.reader.take(row);
                    if (index < 0)
                        return;
                    kept.findings.resize(kept.reader.groups().size());
                    kept.findings[size_t(index)].worked = false;
                });
        }
        kept.mark = *now;
        return true;
    } catch (const UserError&) {
        return false;
    }
}

// The whole window read afresh; `keepable` when a mark of the change log came with it, so that
// later changes can be taken in.
struct WindowReading {
    std::unique_ptr<KeptLines> lines = std::make_unique<KeptLines>();
    bool read = false;
    bool keepable = false;
};

// A reading of the window about to start: what it is of, and the mark of the change log, taken
// before the reading, so that a change made meanwhile is taken in again later.
struct WindowStart {
    Window window;
    QString currency;
    std::optional<RegisterChangeMark> mark;

    static WindowStart of(const AppStore& store, const Window& window)
    {
        WindowStart start {window, AppSettings::currencyCode(), std::nullopt};
        if (Database* db = store.db())
            start.mark = registerChangeMark(*db);
        return start;
    }
};

// Reads the window on `db`, which may be another connection to the file on another thread.
WindowReading readWindow(Database& db, const WindowStart& start)
{
    WindowReading reading;
    KeptLines& kept = *reading.lines;
    kept.window = start.window;
    kept.currency = start.currency;
    reading.read = readLines(db, start.window, kept.reader);
    reading.keepable = reading.read && start.mark.has_value();
    // The detectors run here too, where the lines were read: on a big book they take longer than
    // the window may wait. A group with a schedule is worked out again where the schedules are
    // read, on the window's thread; there are few of those.
    if (reading.read) {
        kept.findings.resize(kept.reader.groups().size());
        for (size_t index = 0; index < kept.reader.groups().size(); ++index) {
            sortByDayThenID(kept.reader.groups()[index].lines);
            findingsOfGroup(kept, index, false);
        }
    }
    if (start.mark)
        kept.mark = *start.mark;
    return reading;
}

// Everything a list of insights depends on apart from the detectors: which connection, the state
// of its file (rows written through it and commits by others, so that a write that raised no
// revision counts too), the revision, the clock as the insights read it and the currency their
// texts name.
struct InsightsKey {
    quint64 connection = 0;
    Database::ChangeMark mark;
    int revision = 0;
    Window window;
    QString currency;
    bool operator==(const InsightsKey&) const = default;
};

std::optional<InsightsKey> keyOf(const AppStore& store, const Window& window)
{
    Database* db = store.db();
    // Inside an open transaction what is read may still be rolled back, and a rollback leaves
    // the count of written rows as it was: such a list is neither kept nor taken.
    if (!db || !db->handle() || sqlite3_get_autocommit(db->handle()) == 0)
        return std::nullopt;
    try {
        InsightsKey key {
            connectionSerial(*db), db->changeMark(), store.revision(), window, AppSettings::currencyCode()};
        if (key.connection == 0)
            return std::nullopt;
        return key;
    } catch (const UserError&) {
        return std::nullopt;
    }
}

// Home's card, the sidebar's badge and the pages all ask after the same change: the list is
// worked out once per state and handed to each of them.
class RememberedInsights {
public:
    std::optional<QList<Insight>> find(const InsightsKey& key)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (remembered_ && remembered_->first == key)
            return remembered_->second;
        return std::nullopt;
    }
    void keep(const InsightsKey& key, const QList<Insight>& insights)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        remembered_.emplace(key, insights);
    }

    // The findings of now from the kept lines brought up to date; nothing when the window must be
    // read again.
    std::optional<Findings> workAtHand(const AppStore& store, const Window& window)
    {
        const std::lock_guard<std::mutex> guard(workLock_);
        takeBeside();
        if (lines_ && bringUpToDate(store, *lines_, window))
            return assemble(store, *lines_);
        lines_.reset();
        return std::nullopt;
    }

    // The findings of now: from the kept lines brought up to date, or from a new reading.
    Findings work(const AppStore& store, const Window& window)
    {
        if (std::optional<Findings> findings = workAtHand(store, window))
            return std::move(*findings);
        const std::lock_guard<std::mutex> guard(workLock_);
        Database* db = store.db();
        if (!db)
            return {{}, false};
        WindowReading reading = readWindow(*db, WindowStart::of(store, window));
        if (!reading.read)
            return {{}, false};
        Findings findings = assemble(store, *reading.lines);
        if (reading.keepable)
            lines_ = std::move(reading.lines);
        return findings;
    }

    // Starts reading the window beside the calling thread, unless such a reading is already under
    // way; its lines are kept once in. False when the window is better read at once: a book too
    // small for it to pay, a connection no other one can follow, or a reading beside that has just
    // failed.
    bool startBeside(const AppStore& store, const Window& window)
    {
        const std::lock_guard<std::mutex> guard(workLock_);
        Database* db = store.db();
        if (!db || std::exchange(besideFailed_, false))
            return false;
        try {
            const quint64 connection = connectionSerial(*db);
            if (beside_.underway() && underway_ && underway_->window == window
                && underway_->connection == connection)
                return true;
            const WindowStart start = WindowStart::of(store, window);
            if (!start.mark
                || !beside_.start(*db, [start](Database& reader) { return readWindow(reader, start); }))
                return false;
            underway_ = Underway {window, connection};
            return true;
        } catch (const UserError&) {
            return false;
        }
    }

private:
    struct Underway {
        Window window;
        quint64 connection = 0;
    };

    // Keeps the lines a reading beside brought in, unless lines were read at once meanwhile.
    void takeBeside()
    {
        std::optional<WindowReading> reading = beside_.take();
        if (!reading)
            return;
        underway_.reset();
        // Asked again, the window is then read at once: its failure reads as no finding, instead
        // of as one reading beside after another.
        besideFailed_ = !reading->read;
        if (reading->read && reading->keepable && !lines_)
            lines_ = std::move(reading->lines);
    }

    std::mutex lock_;
    std::optional<std::pair<InsightsKey, QList<Insight>>> remembered_;
    std::mutex workLock_;
    std::unique_ptr<KeptLines> lines_;
    BesideReading<WindowReading> beside_;
    std::optional<Underway> underway_;
    bool besideFailed_ = false;
};

RememberedInsights& remembered()
{
    static RememberedInsights memo;
    return memo;
}

// The current insights; nothing while they are read beside the window, which `mayReadBeside`
// allows.
std::optional<QList<Insight>> currentInsights(const AppStore& store, bool mayReadBeside)
{
    if (!AppSettings::smartInsights() || !store.db())
        return QList<Insight>();
    const Window window = Window::at(DateUtil::now());
    const std::optional<InsightsKey> key = keyOf(store, window);
    if (key) {
        if (std::optional<QList<Insight>> known = remembered().find(*key))
            return known;
    }
    std::optional<Findings> findings = remembered().workAtHand(store, window);
    if (!findings) {
        if (mayReadBeside && remembered().startBeside(store, window))
            return std::nullopt;
        findings = remembered().work(store, window);
    }
    if (key && findings->complete)
        remembered().keep(*key, findings->insights);
    return findings->insights;
}

InsightSummary summaryOf(const QList<Insight>& insights)
{
    InsightSummary summary;
    for (const Insight& insight : insights) {
        switch (insight.kind) {
        case InsightKind::duplicate:
            ++summary.duplicates;
            break;
        case InsightKind::priceChange:
            ++summary.priceChanges;
            break;
        case InsightKind::unusualRepeat:
            ++summary.unusual;
            break;
        case InsightKind::recurring:
            ++summary.recurring;
            break;
        }
    }
    return summary;
}

} // namespace

QList<InsightLine> insightLines(const AppStore& store)
{
    LineReader reader;
    if (!store.db() || !readLines(*store.db(), Window::at(DateUtil::now()), reader))
        return {};
    QList<InsightLine> lines;
    for (const Group& group : reader.groups())
        lines.append(reader.linesOf(group));
    return lines;
}

QList<Insight> insights(const AppStore& store)
{
    return currentInsights(store, false).value_or(QList<Insight>());
}

std::optional<QList<Insight>> insightsAtHand(const AppStore& store)
{
    return currentInsights(store, true);
}

InsightSummary insightSummary(const AppStore& store)
{
    return summaryOf(insights(store));
}

std::optional<InsightSummary> insightSummaryAtHand(const AppStore& store)
{
    if (std::optional<QList<Insight>> found = insightsAtHand(store))
        return summaryOf(*found);
    return std::nullopt;
}

QSet<QString> dismissedInsights(const AppStore& store)
{
    // On a failing read every finding shows again, the ignored ones too.
    return readDismissed(store).value_or(QSet<QString>());
}

int dismissedInsightCount(const AppStore& store)
{
    Database* db = store.db();
    if (!db)
        return 0;
    try {
        return int(db->query<qint64>(QStringLiteral("SELECT COUNT(*) FROM insight_dismissals"), {},
                         [](const Database::Row& row) { return row.int64(0); })
                       .value(0));
    } catch (const UserError&) {
        return 0;
    }
}

} // namespace vesmor
