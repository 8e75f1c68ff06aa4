/*
 * Keeps the transactions of a bank statement compactly: a line holds its amount and the places of
 * its texts in one shared list, while the bank ids stand end to end in one byte array. Appending
 * turns texts into places and reading a line turns them back into strings. Lines and id ends grow
 * together, one entry each per transaction, so both appends must add to both. Statements also give
 * the key and label of their account, and DayTexts stores each distinct day's text once.
 */
#include "import/BankStatement.h"

#include "import/RepeatedTexts.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>

namespace vesmor {

// A field may be hashed here only if equality compares it too, or equal transactions could hash
// apart.
size_t qHash(const ImportedTxn& txn, size_t seed) noexcept
{
    return qHashMulti(seed, txn.fitID, txn.date, txn.cents, txn.payee, txn.memo, txn.checkNo);
}

namespace {

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uchar>(c) < 0x80; });
}

} // namespace

ImportedTxns::ImportedTxns()
    : d_(new Data)
{
}

ImportedTxns::ImportedTxns(const QList<ImportedTxn>& txns)
    : ImportedTxns()
{
    reserve(txns.size());
    for (const ImportedTxn& txn : txns)
        append(txn);
}

ImportedTxns::ImportedTxns(std::initializer_list<ImportedTxn> txns)
    : ImportedTxns()
{
    reserve(qsizetype(txns.size()));
    for (const ImportedTxn& txn : txns)
        append(txn);
}

QByteArrayView ImportedTxns::fitIDBytes(qsizetype i) const
{
    // An id begins where the one before it ends. The ids "A1" and "B22" are stored as "A1B22" with
    // ends 2 and 5, so the second is the 3 bytes from 2.
    const quint32 begin = i > 0 ? d_->fitIDEnds[size_t(i) - 1] : 0;
    return QByteArrayView(d_->fitIDs.constData() + begin, d_->fitIDEnds[size_t(i)] - begin);
}

QString ImportedTxns::fitID(qsizetype i) const
{
    const QByteArrayView bytes = fitIDBytes(i);
    return d_->fitIDsAscii ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

int ImportedTxns::compareFitIDs(qsizetype a, qsizetype b) const
{
    // UTF-8 bytes sort as code points, UTF-16 texts by their units: the same order for ASCII.
    if (!d_->fitIDsAscii)
        return QString::compare(fitID(a), fitID(b));
    const QByteArrayView first = fitIDBytes(a);
    const QByteArrayView second = fitIDBytes(b);
    const int common = std::memcmp(first.data(), second.data(), size_t(std::min(first.size(), second.size())));
    if (common != 0)
        return common;
    // With equal common bytes the shorter id sorts first: "12" comes before "123".
    return first.size() < second.size() ? -1 : first.size() > second.size() ? 1 : 0;
}

ImportedTxn ImportedTxns::at(qsizetype i) const
{
    const Line& line = d_->lines[size_t(i)];
    return ImportedTxn {fitID(i), text(line.date), line.cents, text(line.payee), text(line.memo), text(line.checkNo)};
}

// Place 0 stands for the empty text, which is never added.
quint32 ImportedTxns::addText(const QString& text)
{
    if (text.isEmpty())
        return 0;
    d_->texts.append(text);
    return quint32(d_->texts.size() - 1);
}

void ImportedTxns::reserve(qsizetype lines)
{
    d_->lines.reserve(size_t(lines));
    d_->fitIDEnds.reserve(size_t(lines));
}

void ImportedTxns::append(const Line& line, QByteArrayView fitIDUtf8)
{
    Data& data = *d_;
    data.lines.push_back(line);
    // One id outside ASCII switches the decoding of all of them to UTF-8. Those stored before
    // still read the same, as ASCII bytes are valid UTF-8.
    if (data.fitIDsAscii && !isAscii(fitIDUtf8))
        data.fitIDsAscii = false;
    data.fitIDs.append(fitIDUtf8);
    // The bank ids are parts of a file of at most 1 GB (CSVParser::maxTextSize), or hashes of
    // 20 characters for lines of such a file that take more than that each: they add up to
    // less than 4 GB.
    data.fitIDEnds.push_back(quint32(data.fitIDs.size()));
}

void ImportedTxns::append(const Line& line, const QString& fitID)
{
    const bool ascii = std::all_of(fitID.cbegin(), fitID.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        append(line, QByteArrayView(fitID.toUtf8()));
        return;
    }
    // An ASCII id is written straight into the byte array, one byte per character, without a
    // temporary UTF-8 copy; the ASCII flag can stay as it is.
    Data& data = *d_;
    data.lines.push_back(line);
    const qsizetype from = data.fitIDs.size();
    data.fitIDs.resize(from + fitID.size());
    char* to = data.fitIDs.data() + from;
    for (const QChar c : fitID)
        *to++ = char(c.unicode());
    data.fitIDEnds.push_back(quint32(data.fitIDs.size()));
}

quint32 ImportedTxns::sharedPlace(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const auto found = d_->places.constFind(text);
    if (found != d_->places.cend())
        return *found;
    const quint32 place = addText(text);
    // Once the table is full, new texts are still stored but no longer remembered, so equal texts
    // can have different places. Compare the texts, never the places.
    if (d_->places.size() < repeatedTextsRemembered)
        d_->places.insert(text, place);
    return place;
}

void ImportedTxns::append(const ImportedTxn& txn)
{
    Line line;
    line.cents = txn.cents;
    line.date = sharedPlace(txn.date);
    line.payee = sharedPlace(txn.payee);
    line.memo = sharedPlace(txn.memo);
    line.checkNo = sharedPlace(txn.checkNo);
    append(line, txn.fitID);
}

bool operator==(const ImportedTxns& a, const ImportedTxns& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Compares the rebuilt transactions, because two equal lists may keep the same text at
        // different places.
        if (a.at(i) != b.at(i))
            return false;
    }
    return true;
}

QString ImportedStatement::key() const
{
    // Without an account number there is no key, even when the bank is known.
    if (acctID.isEmpty())
        return QString();
    return bankID + u'|' + acctID;
}

QString ImportedStatement::label() const
{
    if (acctID.isEmpty())
        return QStringLiteral("Account");
    // Counted in characters, so that a letter outside the basic plane is never cut in half.
    const QList<uint> points = acctID.toUcs4();
    // A number shorter than four characters is shown whole.
    const qsizetype take = qMin<qsizetype>(4, points.size());
    return QStringLiteral("Account ending ")
        + QString::fromUcs4(
            reinterpret_cast<const char32_t*>(points.constData() + points.size() - take), take);
}

namespace {

// The calendar's own formatting goes through the locale for every date, which a download of a
// few hundred thousand lines notices; the four-digit years the readers make need none of it.
QString isoText(const QDate& day)
{
    // The digits below fit only years 1 to 9999. An invalid date has year 0 and comes out as empty
    // text here.
    if (day.year() < 1 || day.year() > 9999)
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    char16_t text[10];
    const auto put = [&text](int at, int value, int digits) {
        // Fills from the last digit back, which gives the leading zeros: month 3 at 5 writes "3"
        // at 6, then "0" at 5.
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char16_t(u'0' + value % 10);
    };
    put(0, day.year(), 4);
    text[4] = u'-';
    put(5, day.month(), 2);
    text[7] = u'-';
    put(8, day.day(), 2);
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

} // namespace

// The remembered places point into the texts of `txns`, so one DayTexts must serve one
// ImportedTxns only.
quint32 DayTexts::place(const QDate& day, ImportedTxns& txns)
{
    const auto found = places_.constFind(day.toJulianDay());
    if (found != places_.cend())
        return *found;
    const quint32 place = txns.addText(isoText(day));
    places_.insert(day.toJulianDay(), place);
    return place;
}

} // namespace vesmor
