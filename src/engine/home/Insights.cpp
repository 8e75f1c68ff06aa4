#include "home/Insights.h"

#include "core/AccountKind.h"
#include "core/DateUtil.h"
#include "core/TextPool.h"
#include "database/Database.h"
#include "database/RowFold.h"
#include "prefs/AppSettings.h"
#include "schedule/Schedule.h"
#include "store/AppStore.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace vesmor {

namespace {

int digits(QByteArrayView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = text.at(i);
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A stored "yyyy-MM-dd", read without the cost of a date parser for each of a book's lines.
QDate dayOf(QByteArrayView text)
{
    if (text.size() != 10 || text.at(4) != '-' || text.at(7) != '-')
        return {};
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day); // invalid for a month or day out of range
}

// The lines of one account and one payee, letter case aside.
struct Group {
    qint64 accountID = 0;
    QString payeeKey; // lower-cased
    QList<InsightLine> lines;
};

// Reads the lines and sorts them into groups in the order their first line was read. Account
// names, payees, categories and days repeat across a book's lines: each distinct text is made
// once and shared.
class LineReader {
public:
    void take(const FoldedRow& row)
    {
        const QDate day = dayOf(row.text(3));
        if (!day.isValid())
            return;
        InsightLine line;
        line.id = row.int64(0);
        line.accountID = row.int64(1);
        line.day = day;
        line.date = dates_.text(dates_.intern(row.text(3)));
        const int payee = payees_.intern(row.text(4));
        line.payee = payees_.text(payee);
        line.category = categories_.text(categories_.intern(row.text(5)));
        line.cents = row.int64(6);
        line.accountName = accountName(line.accountID, row.text(2));
        groupOf(line.accountID, payee).lines.append(std::move(line));
    }

    std::vector<Group>& groups() { return groups_; }

    // The group key of a scheduled series, or -1 when no line has that key.
    int groupIndex(qint64 accountID, const QString& payee)
    {
        return groupIndex_.value({accountID, lowerKeys_.intern(payee.toLower())}, -1);
    }

private:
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

    Group& groupOf(qint64 accountID, int payee)
    {
        const int key = lowerKey(payee);
        auto found = groupIndex_.find({accountID, key});
        if (found == groupIndex_.end()) {
            found = groupIndex_.insert({accountID, key}, int(groups_.size()));
            groups_.push_back(Group {accountID, lowerKeys_.text(key), {}});
        }
        return groups_[*found];
    }

    TextPool dates_;
    TextPool payees_;
    TextPool categories_;
    TextPool lowerKeys_;
    std::vector<int> lowerOfPayee_;
    QHash<qint64, QString> accountNames_;
    QHash<std::pair<qint64, int>, int> groupIndex_;
    std::vector<Group> groups_;
};

QString lineStatement()
{
    return QStringLiteral("SELECT COUNT(vesmor_fold(t.id, t.account_id, a.name, t.date, t.payee, t.category, "
                          "t.amount_cents))\n"
                          "FROM transactions t JOIN accounts a ON a.id = t.account_id\n"
                          "WHERE t.payee <> '' AND t.date >= ? AND t.date <= ? AND t.transfer_account = ''\n"
                          "  AND a.kind NOT IN (%1)")
        .arg(AccountKinds::valuationSQLList());
}

// Reads the window's lines into `reader`; false when the file or the statement fails, in which
// case nothing read counts.
bool readLines(const AppStore& store, LineReader& reader)
{
    Database* db = store.db();
    if (!db)
        return false;
    const QDateTime now = DateUtil::now();
    const QDateTime start = now.addMonths(-24);
    const QList<DbValue> bounds {DateUtil::iso(start.isValid() ? start : now), DateUtil::todayISO()};
    try {
        foldRows(*db, lineStatement(), bounds, 7, [&reader](const FoldedRow& row) { reader.take(row); });
        return true;
    } catch (const UserError&) {
        return false;
    }
}

void sortByDayThenID(QList<InsightLine>& lines)
{
    const auto earlier = [](const InsightLine& a, const InsightLine& b) {
        return a.day != b.day ? a.day < b.day : a.id < b.id;
    };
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

QList<Insight> findingsOf(const QList<InsightLine>& lines, bool scheduled, const QDateTime& now)
{
    QList<Insight> found = InsightDetectors::duplicates(lines, now);
    if (std::optional<Insight> insight = InsightDetectors::priceChange(lines, now))
        found.append(std::move(*insight));
    if (std::optional<Insight> insight = InsightDetectors::unusualRepeat(lines, now))
        found.append(std::move(*insight));
    if (!scheduled) {
        if (std::optional<Insight> insight = InsightDetectors::recurring(lines, now))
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

} // namespace

QList<InsightLine> insightLines(const AppStore& store)
{
    LineReader reader;
    if (!readLines(store, reader))
        return {};
    QList<InsightLine> lines;
    for (Group& group : reader.groups())
        lines.append(std::move(group.lines));
    return lines;
}

QList<Insight> insights(const AppStore& store)
{
    if (!AppSettings::smartInsights())
        return {};
    LineReader reader;
    if (!readLines(store, reader) || reader.groups().empty())
        return {};
    const QSet<QString> ignored = dismissedInsights(store);
    const std::vector<bool> scheduled = scheduledGroups(store, reader);
    const QDateTime now = DateUtil::now();

    QList<Insight> found;
    QSet<QString> kept;
    for (std::size_t index = 0; index < reader.groups().size(); ++index) {
        QList<InsightLine>& lines = reader.groups()[index].lines;
        sortByDayThenID(lines);
        for (Insight& insight : findingsOf(lines, scheduled[index], now)) {
            if (ignored.contains(insight.id) || kept.contains(insight.id))
                continue;
            kept.insert(insight.id);
            found.append(std::move(insight));
        }
    }
    order(found);
    return found;
}

InsightSummary insightSummary(const AppStore& store)
{
    InsightSummary summary;
    for (const Insight& insight : insights(store)) {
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

QSet<QString> dismissedInsights(const AppStore& store)
{
    Database* db = store.db();
    if (!db)
        return {};
    try {
        const QList<QString> keys = db->query<QString>(QStringLiteral("SELECT key FROM insight_dismissals"),
            {}, [](const Database::Row& row) { return row.text(0); });
        return QSet<QString>(keys.cbegin(), keys.cend());
    } catch (const UserError&) {
        // Every finding shows again, the ignored ones too: better than hiding what should show.
        return {};
    }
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
