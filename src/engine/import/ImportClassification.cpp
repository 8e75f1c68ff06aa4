#include "import/ImportClassification.h"

#include "core/UserError.h"
#include "core/WorkProgress.h"
#include "database/Database.h"
#include "editor/TypedDate.h"
#include "import/RepeatedTexts.h"
#include "store/AppStore.h"

#include <QDate>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <vector>

namespace vesmor {

namespace {

// How far apart a bank line and a recorded transaction may be dated and still match.
constexpr qint64 matchDays = 7;
// The recorded transactions read reach this far beyond the statement's first and last day.
constexpr qint64 loadMarginDays = 10;

// One recorded transaction of the destination account, as read once per classification.
struct Existing {
    qint64 id = 0;
    qint64 day = 0; // Julian day
    QString dateText;
    qint64 cents = 0;
    QString check;
    QString payee;
    QString cleared;
    QString bankID;
};

// A stored "yyyy-MM-dd" day. Read by hand: the general date parser costs more than the whole
// match when a statement spans years of a large account.
std::optional<QDate> dayOf(const QString& text)
{
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return std::nullopt;
    const auto number = [&text](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    // A year that is no number would otherwise read as the year 1 before Christ.
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString describe(const Existing& recorded)
{
    const QString payee = recorded.payee.isEmpty() ? QStringLiteral("(no payee)") : recorded.payee;
    // Shown in the register's short form, as the review's Date column shows the bank's rows.
    const QDate day = QDate::fromString(recorded.dateText, Qt::ISODate);
    return QStringLiteral("“") + payee + QStringLiteral("” on ")
        + (day.isValid() ? TypedDate::shown(day) : recorded.dateText);
}

QSet<QString> knownBankIDs(Database& db, qint64 accountID)
{
    try {
        const QList<QString> ids
            = db.query<QString>("SELECT bank_id FROM transactions WHERE account_id = ? AND bank_id <> ''",
                {accountID}, [](const Database::Row& row) { return row.text(0); });
        return QSet<QString>(ids.cbegin(), ids.cend());
    } catch (const UserError&) {
        return {};
    }
}

// The account's transactions from 10 days before the statement's first day to 10 days after its
// last, in the order the database gives them. Only a transaction of a line's amount can be its
// counterpart, so the others are passed over unread: a statement spanning years of a large
// account would otherwise hold all of them. A transaction whose stored date is no day takes
// part in no match: it could only be given a made-up day.
QList<Existing> recordedAround(Database& db, qint64 accountID, const QList<ImportRow>& rows)
{
    if (rows.isEmpty())
        return {};
    const auto [first, last] = std::minmax_element(rows.cbegin(), rows.cend(),
        [](const ImportRow& a, const ImportRow& b) { return a.source.date < b.source.date; });
    const std::optional<QDate> from = dayOf(first->source.date);
    const std::optional<QDate> to = dayOf(last->source.date);
    if (!from || !to)
        return {};
    QSet<qint64> amounts;
    for (const ImportRow& row : rows)
        amounts.insert(row.source.cents);
    const QString format = QStringLiteral("yyyy-MM-dd");
    QList<Existing> recorded;
    try {
        Database::Statement select = db.prepare(
            "SELECT id, date, amount_cents, check_no, payee, cleared, bank_id FROM transactions\n"
            "WHERE account_id = ? AND date >= ? AND date <= ?");
        select.bind({accountID, from->addDays(-loadMarginDays).toString(format),
            to->addDays(loadMarginDays).toString(format)});
        while (select.step()) {
            const qint64 cents = select.int64(2);
            if (!amounts.contains(cents))
                continue;
            const QString dateText = select.text(1);
            const std::optional<QDate> day = dayOf(dateText);
            if (!day)
                continue;
            recorded.append(Existing {select.int64(0), day->toJulianDay(), dateText, cents, select.text(3),
                select.text(4), select.text(5), select.text(6)});
        }
    } catch (const UserError&) {
        return {};
    }
    return recorded;
}

// Finds the counterparts of bank lines among the recorded transactions. Only transactions of
// the same amount can be one, so they are looked up by amount, in the order they were read.
class Matcher {
public:
    explicit Matcher(QList<Existing> recorded)
        : recorded_(std::move(recorded))
    {
        for (qsizetype i = 0; i < recorded_.size(); ++i)
            byAmount_[recorded_[i].cents].append(i);
    }

    ImportStatus statusOf(const ImportedTxn& line)
    {
        const std::optional<QDate> day = dayOf(line.date);
        if (!day)
            return ImportStatus::newEntry();
        const QList<qsizetype> sameAmount = byAmount_.value(line.cents);
        if (const Existing* best = bestCandidate(line, day->toJulianDay(), sameAmount)) {
            claimed_.insert(best->id);
            return ImportStatus::match(best->id, describe(*best));
        }
        for (const qsizetype i : sameAmount) {
            const Existing& recorded = recorded_[i];
            if (recorded.dateText == line.date && !recorded.cleared.isEmpty()
                && !claimed_.contains(recorded.id))
                return ImportStatus::possible(describe(recorded));
        }
        return ImportStatus::newEntry();
    }

private:
    // An uncleared, unlinked, unclaimed transaction at most 7 days away; an agreeing check number
    // wins over a nearer date, and on a full tie the one read first stays.
    const Existing* bestCandidate(
        const ImportedTxn& line, qint64 day, const QList<qsizetype>& sameAmount) const
    {
        const Existing* best = nullptr;
        bool bestAgrees = false;
        qint64 bestDistance = 0;
        for (const qsizetype i : sameAmount) {
            const Existing& recorded = recorded_[i];
            if (!recorded.cleared.isEmpty() || !recorded.bankID.isEmpty() || claimed_.contains(recorded.id))
                continue;
            const qint64 distance = std::abs(recorded.day - day);
            if (distance > matchDays)
                continue;
            const bool agrees = !line.checkNo.isEmpty() && line.checkNo == recorded.check;
            if (!best || (agrees && !bestAgrees) || (agrees == bestAgrees && distance < bestDistance)) {
                best = &recorded;
                bestAgrees = agrees;
                bestDistance = distance;
            }
        }
        return best;
    }

    QList<Existing> recorded_;
    QHash<qint64, QList<qsizetype>> byAmount_;
    QSet<qint64> claimed_;
};

} // namespace

QString ImportRow::statusText() const
{
    switch (status.kind()) {
    case ImportStatus::Kind::match:
        return QStringLiteral("Matches ") + status.description();
    case ImportStatus::Kind::possible:
        return QStringLiteral("May already be entered: ") + status.description();
    case ImportStatus::Kind::newEntry:
        return QStringLiteral("New");
    case ImportStatus::Kind::duplicate:
        return QStringLiteral("Already imported");
    }
    return QString();
}

QList<ImportRow> classifyImport(AppStore& store, const ImportedStatement& statement,
    std::optional<qint64> accountID, const ImportSuggestions& suggestions,
    const QHash<QString, PayeeRule>& rules)
{
    return classifyImport(store.db(), statement, accountID, suggestions, rules);
}

QList<ImportRow> classifyImport(Database* db, const ImportedStatement& statement,
    std::optional<qint64> accountID, const ImportSuggestions& suggestions,
    const QHash<QString, PayeeRule>& rules, WorkProgress* progress)
{
    // The proposals take most of the time; the matching that follows reads the account once and
    // looks each line up.
    const qint64 count = statement.txns.size();
    const auto proposed = [&](qint64 done) {
        if (progress)
            progress->reach(done * 9, count * 10);
    };
    const auto matched = [&](qint64 done) {
        if (progress)
            progress->reach(count * 9 + done, count * 10);
    };
    proposed(0);
    // The lines are put in order by their positions: a sorted copy of a large statement's lines
    // would hold as much memory again as the statement while the rows are made.
    const QList<ImportedTxn>& lines = statement.txns;
    std::vector<qsizetype> order(size_t(lines.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&lines](qsizetype a, qsizetype b) {
        const ImportedTxn& first = lines[a];
        const ImportedTxn& second = lines[b];
        return first.date != second.date ? first.date < second.date : first.fitID < second.fitID;
    });
    QList<ImportRow> rows;
    rows.reserve(lines.size());
    // A statement names the same shops and transfers again and again: each text is proposed for
    // once, and its rows share the proposal's texts.
    RepeatedTextResults<PayeeProposal> proposals;
    for (const qsizetype index : order) {
        proposed(rows.size());
        const ImportedTxn& line = lines[index];
        const PayeeProposal proposal = proposals.of(
            line.payee, [&](const QString& text) { return smartPayee(text, suggestions, rules); });
        rows.append(ImportRow {QUuid::createUuid(), line, proposal.payee, proposal.category,
            ImportStatus::newEntry(), true, proposal.hint});
    }
    if (!accountID || !db)
        return rows;

    const QSet<QString> bankIDs = knownBankIDs(*db, *accountID);
    Matcher matcher(recordedAround(*db, *accountID, rows));
    qint64 done = 0;
    for (ImportRow& row : rows) {
        matched(done++);
        if (!row.source.fitID.isEmpty() && bankIDs.contains(row.source.fitID)) {
            row.status = ImportStatus::duplicate();
            row.include = false;
            continue;
        }
        row.status = matcher.statusOf(row.source);
        row.include = row.status.kind() != ImportStatus::Kind::possible;
    }
    return rows;
}

} // namespace vesmor
