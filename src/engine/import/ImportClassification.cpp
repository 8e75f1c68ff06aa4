#include "import/ImportClassification.h"

#include "core/UserError.h"
#include "core/WorkProgress.h"
#include "database/Database.h"
#include "editor/TypedDate.h"
#include "store/AppStore.h"

#include <QDate>
#include <QHash>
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
QList<Existing> recordedAround(
    Database& db, qint64 accountID, const ImportedTxns& lines, const QString& firstDate, const QString& lastDate)
{
    if (lines.isEmpty())
        return {};
    const std::optional<QDate> from = dayOf(firstDate);
    const std::optional<QDate> to = dayOf(lastDate);
    if (!from || !to)
        return {};
    QSet<qint64> amounts;
    for (qsizetype i = 0; i < lines.size(); ++i)
        amounts.insert(lines.cents(i));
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

// For every place of the statement's table of texts, the rank of its text among the day texts
// of the lines: equal texts rank the same, and a text sorts before another as QString does.
std::vector<quint32> dayRanksOf(const ImportedTxns& lines)
{
    std::vector<bool> isDay(size_t(lines.textCount()), false);
    for (qsizetype i = 0; i < lines.size(); ++i)
        isDay[lines.line(i).date] = true;
    std::vector<quint32> days;
    for (size_t place = 0; place < isDay.size(); ++place) {
        if (isDay[place])
            days.push_back(quint32(place));
    }
    std::sort(days.begin(), days.end(), [&](quint32 a, quint32 b) { return lines.text(a) < lines.text(b); });
    std::vector<quint32> ranks(isDay.size(), 0);
    quint32 rank = 0;
    for (size_t i = 0; i < days.size(); ++i) {
        if (i > 0 && lines.text(days[i - 1]) != lines.text(days[i]))
            ++rank;
        ranks[days[i]] = rank;
    }
    return ranks;
}

// A line's bank id read for sorting: the eight bytes of it from `from` on, the first the most
// significant, zero past its end. Two ids that differ in these bytes compare as their keys do
// (an id that ends first is the lesser, as its zeros are); equal keys say nothing.
quint64 sortKeyOf(QByteArrayView fitID, qsizetype from)
{
    quint64 key = 0;
    for (qsizetype i = from; i < from + 8; ++i)
        key = (key << 8) | (i < fitID.size() ? quint64(static_cast<uchar>(fitID[i])) : 0);
    return key;
}

struct KeyedLine {
    quint64 key = 0;
    quint32 line = 0;
};

// Puts the places of one day's lines in the order of their bank ids, lines of equal ids in the
// order given. The ids of a day often begin alike (with the day itself), so what they all begin
// with is passed over and the eight bytes after it are kept beside each place: they settle
// nearly every comparison without reading the lines again.
void sortByFitID(const ImportedTxns& lines, quint32* first, quint32* last, std::vector<KeyedLine>& keyed)
{
    const auto byText = [&lines](quint32 a, quint32 b) { return lines.compareFitIDs(a, b) < 0; };
    if (last - first < 2)
        return;
    // Other texts order by their UTF-16 units, which their UTF-8 bytes do not follow.
    if (!lines.fitIDsAscii()) {
        std::stable_sort(first, last, byText);
        return;
    }
    const QByteArrayView head = lines.fitIDBytes(*first);
    qsizetype common = head.size();
    for (const quint32* place = first + 1; place != last && common > 0; ++place) {
        const QByteArrayView fitID = lines.fitIDBytes(*place);
        qsizetype same = 0;
        const qsizetype most = std::min(common, fitID.size());
        while (same < most && head[same] == fitID[same])
            ++same;
        common = same;
    }
    keyed.clear();
    for (const quint32* place = first; place != last; ++place)
        keyed.push_back({sortKeyOf(lines.fitIDBytes(*place), common), *place});
    std::stable_sort(keyed.begin(), keyed.end(), [&byText](const KeyedLine& a, const KeyedLine& b) {
        return a.key != b.key ? a.key < b.key : byText(a.line, b.line);
    });
    for (const KeyedLine& line : keyed)
        *first++ = line.line;
}

// The places of the lines in the order of the review: by day, then by bank id, lines of the same
// day and bank id in file order. The lines are not copied: a sorted copy of a large statement's
// lines would hold as much memory again as the statement while the rows are made. A comparison
// sort of all places that looked up both lines' days and ids took most of a classification, so
// the places go to their days by counting (the days are a few hundred), and each day is sorted
// by bank id on its own.
std::vector<quint32> reviewOrder(const ImportedTxns& lines, WorkProgress* progress)
{
    const std::vector<quint32> dayRanks = dayRanksOf(lines);
    const auto rankOf = [&](qsizetype line) { return dayRanks[lines.line(line).date]; };
    quint32 days = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        days = std::max(days, rankOf(i) + 1);
    std::vector<quint32> dayStarts(size_t(days) + 1, 0);
    for (qsizetype i = 0; i < lines.size(); ++i)
        ++dayStarts[rankOf(i) + 1];
    std::partial_sum(dayStarts.begin(), dayStarts.end(), dayStarts.begin());
    std::vector<quint32> order(size_t(lines.size()));
    std::vector<quint32> next(dayStarts.begin(), dayStarts.end() - 1);
    for (qsizetype i = 0; i < lines.size(); ++i)
        order[next[rankOf(i)]++] = quint32(i);
    std::vector<KeyedLine> keyed;
    for (quint32 day = 0; day < days; ++day) {
        if (progress)
            progress->check();
        sortByFitID(lines, order.data() + dayStarts[day], order.data() + dayStarts[day + 1], keyed);
    }
    return order;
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

    // The status of a line of that day (`day`, its Julian day when it is one), amount and check number.
    ImportStatus statusOf(const QString& date, std::optional<qint64> day, qint64 cents, const QString& checkNo)
    {
        if (!day || recorded_.isEmpty())
            return ImportStatus::newEntry();
        const QList<qsizetype> sameAmount = byAmount_.value(cents);
        if (const Existing* best = bestCandidate(checkNo, *day, sameAmount)) {
            claimed_.insert(best->id);
            return ImportStatus::match(best->id, describe(*best));
        }
        for (const qsizetype i : sameAmount) {
            const Existing& recorded = recorded_[i];
            if (recorded.dateText == date && !recorded.cleared.isEmpty()
                && !claimed_.contains(recorded.id))
                return ImportStatus::possible(describe(recorded));
        }
        return ImportStatus::newEntry();
    }

private:
    // An uncleared, unlinked, unclaimed transaction at most 7 days away; an agreeing check number
    // wins over a nearer date, and on a full tie the one read first stays.
    const Existing* bestCandidate(const QString& checkNo, qint64 day, const QList<qsizetype>& sameAmount) const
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
            const bool agrees = !checkNo.isEmpty() && checkNo == recorded.check;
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

QString statusTextOf(const ImportStatus& status)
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

} // namespace

QString ImportRow::statusText() const
{
    return statusTextOf(status);
}

ImportRows::ImportRows()
    : d_(new Data)
{
}

ImportRows::ImportRows(ImportedTxns lines)
    : ImportRows()
{
    d_->lines = std::move(lines);
}

ImportRow ImportRows::at(qsizetype row) const
{
    const PayeeProposal& proposed = proposal(row);
    return ImportRow {d_->lines.at(line(row)), proposed.payee, proposed.category, status(row), include(row),
        proposed.hint};
}

QString ImportRows::statusText(qsizetype row) const
{
    return statusTextOf(status(row));
}

void ImportRows::setInclude(qsizetype row, bool include)
{
    quint32& status = d_->rows[size_t(row)].status;
    status = include ? (status | includedBit) : (status & ~includedBit);
}

PayeeProposal& ImportRows::ownProposal(qsizetype row)
{
    Data& data = *d_;
    const PayeeProposal own = data.proposals[data.rows[size_t(row)].proposal];
    data.proposals.append(own);
    data.rows[size_t(row)].proposal = quint32(data.proposals.size() - 1);
    return data.proposals.last();
}

void ImportRows::setPayee(qsizetype row, const QString& payee)
{
    ownProposal(row).payee = payee;
}

void ImportRows::setCategory(qsizetype row, const QString& category)
{
    ownProposal(row).category = category;
}

qsizetype ImportRows::addProposal(const PayeeProposal& proposal)
{
    d_->proposals.append(proposal);
    return d_->proposals.size() - 1;
}

void ImportRows::reserve(qsizetype rows)
{
    d_->rows.reserve(size_t(rows));
}

void ImportRows::append(qsizetype line, qsizetype proposal)
{
    d_->rows.push_back(Row {quint32(line), quint32(proposal), includedBit});
}

void ImportRows::setStatus(qsizetype row, const ImportStatus& status, bool include)
{
    Data& data = *d_;
    quint32 place = 0;
    switch (status.kind()) {
    case ImportStatus::Kind::newEntry:
        place = 0;
        break;
    case ImportStatus::Kind::duplicate:
        place = 1;
        break;
    case ImportStatus::Kind::match:
    case ImportStatus::Kind::possible:
        data.statuses.append(status);
        place = quint32(data.statuses.size() - 1);
        break;
    }
    data.rows[size_t(row)].status = place | (include ? includedBit : 0);
}

static size_t qHash(const PayeeProposal& proposal, size_t seed = 0) noexcept
{
    return qHashMulti(seed, proposal.payee, proposal.category, int(proposal.hint.kind()), proposal.hint.payee());
}

ImportRows classifyImport(AppStore& store, const ImportedStatement& statement,
    std::optional<qint64> accountID, const ImportSuggestions& suggestions,
    const QHash<QString, PayeeRule>& rules)
{
    return classifyImport(store.db(), statement, accountID, suggestions, rules);
}

ImportRows classifyImport(Database* db, const ImportedStatement& statement,
    std::optional<qint64> accountID, const ImportSuggestions& suggestions,
    const QHash<QString, PayeeRule>& rules, WorkProgress* progress)
{
    // The proposals take most of the time; the matching that follows reads the account once and
    // looks each line up.
    const ImportedTxns& lines = statement.txns;
    const qint64 count = lines.size();
    const auto proposed = [&](qint64 done) {
        if (progress)
            progress->reach(done * 9, count * 10);
    };
    const auto matched = [&](qint64 done) {
        if (progress)
            progress->reach(count * 9 + done, count * 10);
    };
    proposed(0);
    const std::vector<quint32> order = reviewOrder(lines, progress);
    ImportRows rows(lines);
    rows.reserve(lines.size());
    // A statement names the same shops and transfers again and again: each text is proposed for
    // once, and its rows share the proposal. Texts that differ only in a store number or a date
    // come to the same proposal, which they share too: a download of a million lines had 688,000
    // texts and 51,000 payees, and a proposal of each text held 150 MB while the review was open.
    std::vector<qint32> proposalOfText(size_t(lines.textCount()), -1);
    QHash<PayeeProposal, qint32> proposalPlaces;
    for (const quint32 index : order) {
        proposed(rows.size());
        const quint32 payee = lines.line(index).payee;
        qint32& proposal = proposalOfText[payee];
        if (proposal < 0) {
            const PayeeProposal made = smartPayee(lines.text(payee), suggestions, rules);
            auto place = proposalPlaces.find(made);
            if (place == proposalPlaces.end())
                place = proposalPlaces.insert(made, qint32(rows.addProposal(made)));
            proposal = *place;
        }
        rows.append(index, proposal);
    }
    if (!accountID || !db)
        return rows;

    const QSet<QString> bankIDs = knownBankIDs(*db, *accountID);
    const QString firstDate = order.empty() ? QString() : lines.date(order.front());
    const QString lastDate = order.empty() ? QString() : lines.date(order.back());
    Matcher matcher(recordedAround(*db, *accountID, lines, firstDate, lastDate));
    // The days of the day texts, read once each.
    std::vector<std::optional<std::optional<qint64>>> days(size_t(lines.textCount()));
    for (qsizetype row = 0; row < rows.size(); ++row) {
        matched(row);
        const qsizetype index = rows.line(row);
        const ImportedTxns::Line& line = lines.line(index);
        if (!bankIDs.isEmpty()) {
            const QString fitID = lines.fitID(index);
            if (!fitID.isEmpty() && bankIDs.contains(fitID)) {
                rows.setStatus(row, ImportStatus::duplicate(), false);
                continue;
            }
        }
        std::optional<std::optional<qint64>>& day = days[line.date];
        if (!day) {
            const std::optional<QDate> date = dayOf(lines.text(line.date));
            day = date ? std::optional<qint64>(date->toJulianDay()) : std::nullopt;
        }
        const ImportStatus status
            = matcher.statusOf(lines.text(line.date), *day, line.cents, lines.text(line.checkNo));
        rows.setStatus(row, status, status.kind() != ImportStatus::Kind::possible);
    }
    return rows;
}

} // namespace vesmor
