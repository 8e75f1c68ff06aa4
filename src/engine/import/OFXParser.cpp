#include "import/OFXParser.h"

#include "core/Money.h"
#include "import/BankFileReader.h"
#include "import/RepeatedTexts.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace vesmor::OFXParser {

namespace {

enum class Tag {
    other,
    statement,
    creditCardStatement,
    statementEnd,
    transaction,
    transactionEnd,
    bankID,
    acctID,
    acctType,
    posted,
    amount,
    fitID,
    name,
    memo,
    checkNumber
};

Tag tagOf(QByteArrayView text)
{
    static const struct {
        QByteArrayView name;
        Tag tag;
    } known[] = {
        {"STMTRS", Tag::statement},
        {"CCSTMTRS", Tag::creditCardStatement},
        {"/STMTRS", Tag::statementEnd},
        {"/CCSTMTRS", Tag::statementEnd},
        {"STMTTRN", Tag::transaction},
        {"/STMTTRN", Tag::transactionEnd},
        {"BANKID", Tag::bankID},
        {"ACCTID", Tag::acctID},
        {"ACCTTYPE", Tag::acctType},
        {"DTPOSTED", Tag::posted},
        {"TRNAMT", Tag::amount},
        {"FITID", Tag::fitID},
        {"NAME", Tag::name},
        {"MEMO", Tag::memo},
        {"CHECKNUM", Tag::checkNumber},
    };
    // Closing tags of values and every aggregate the reader does not need end here.
    constexpr qsizetype longest = 9;
    if (text.size() < 4 || text.size() > longest)
        return Tag::other;
    // Every tag is read once or twice in a download, so the comparison avoids the locale-aware
    // case-insensitive one: the names are ASCII letters and a slash.
    char upper[longest];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        upper[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    const QByteArrayView name(upper, text.size());
    for (const auto& entry : known) {
        if (name == entry.name)
            return entry.tag;
    }
    return Tag::other;
}

bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QByteArrayView asciiTrimmed(QByteArrayView raw)
{
    qsizetype begin = 0;
    qsizetype end = raw.size();
    while (begin < end && isAsciiSpace(raw[begin]))
        ++begin;
    while (end > begin && isAsciiSpace(raw[end - 1]))
        --end;
    return raw.sliced(begin, end - begin);
}

// ASCII without an entity: most values of a download, and the ones that need no decoding. No
// ASCII character but those asciiTrimmed() takes away counts as white space in any script.
bool isPlainAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<uchar>(c) >= 0x80 || c == '&')
            return false;
    }
    return true;
}

// The value as text: white space and line ends of any script gone from both ends, and the
// entities of XML decoded. "&amp;" goes last, so "&amp;lt;" stays "&lt;".
QString valueText(QByteArrayView raw)
{
    // The indentation of the next line is dropped before decoding, the rarer spaces of other
    // scripts after it.
    const QByteArrayView bytes = asciiTrimmed(raw);
    if (isPlainAscii(bytes))
        return QString::fromLatin1(bytes);
    QString value = QString::fromUtf8(bytes).trimmed();
    if (value.contains(u'&')) {
        value.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        value.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        value.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        value.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        value.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
        value.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    }
    return value;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool startsWithEightDigits(QByteArrayView text)
{
    return text.size() >= 8 && std::all_of(text.begin(), text.begin() + 8, [](char c) { return isDigit(c); });
}

// The day of a DTPOSTED value: its first eight characters as year, month and day; what follows
// (time, fraction, zone) does not matter. Nothing when they are not eight digits or name no
// day of the calendar.
std::optional<QDate> postedDay(QByteArrayView raw)
{
    QByteArrayView text = asciiTrimmed(raw);
    // Eight digits at the start of the trimmed bytes begin the decoded text too; anything else
    // (a space of another script before them) is read through the text.
    QByteArray decoded;
    if (!startsWithEightDigits(text)) {
        decoded = valueText(raw).toUtf8();
        text = decoded;
        if (!startsWithEightDigits(text))
            return std::nullopt;
    }
    const auto number = [&](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const QDate day(number(0, 4), number(4, 2), number(6, 2));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

// A decimal number as the whole text: a sign, digits with at most one point, and an exponent.
template<class View> bool isDecimalNumber(View text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    qsizetype digits = 0;
    for (; i < n && isDigit(text[i]); ++i)
        ++digits;
    if (i < n && text[i] == '.') {
        for (++i; i < n && isDigit(text[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        qsizetype exponentDigits = 0;
        for (; i < n && isDigit(text[i]); ++i)
            ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    return i == n;
}

// The cents of a TRNAMT value. Some banks write a decimal comma, so every "," counts as the
// point and spaces go; what is then no number, or no amount of money (infinite, or beyond the
// bound of any amount the program keeps), is unreadable and never taken for 0.00.
std::optional<qint64> amountCents(QString value)
{
    value.replace(u',', u'.');
    value.remove(u' ');
    if (!isDecimalNumber(QStringView(value)))
        return std::nullopt;
    bool ok = false;
    const double units = value.toLatin1().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return Money::centsOfUnits(units);
}

// The same reading from the value's bytes, without making a text of every amount of a
// download; values with other scripts or entities in them are read through the text.
std::optional<qint64> amountCents(QByteArrayView raw)
{
    const QByteArrayView bytes = asciiTrimmed(raw);
    char number[64];
    if (!isPlainAscii(bytes) || bytes.size() > qsizetype(sizeof number))
        return amountCents(valueText(raw));
    qsizetype length = 0;
    for (const char c : bytes) {
        if (c != ' ')
            number[length++] = c == ',' ? '.' : c;
    }
    const QByteArrayView text(number, length);
    if (!isDecimalNumber(text))
        return std::nullopt;
    bool ok = false;
    const double units = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return Money::centsOfUnits(units);
}

// One transaction while it is being read.
struct OpenTxn {
    ImportedTxn txn;
    bool hasAmount = false;
};

class Reader {
public:
    // `sizes` are the transactions of each statement in file order, when counted beforehand.
    explicit Reader(QList<qsizetype> sizes = {})
        : sizes_(std::move(sizes))
    {
    }

    void act(Tag tag, QByteArrayView raw)
    {
        switch (tag) {
        case Tag::statement:
        case Tag::creditCardStatement:
            statement_ = ImportedStatement();
            statement_->isCreditCard = tag == Tag::creditCardStatement;
            statement_->txns.reserve(sizes_.value(opened_++));
            break;
        case Tag::statementEnd:
            if (statement_)
                result_.append(std::move(*statement_));
            statement_.reset();
            break;
        case Tag::transaction:
            txn_ = OpenTxn();
            txn_->txn.id = QUuid::createUuid();
            break;
        case Tag::transactionEnd:
            closeTransaction();
            break;
        default:
            setField(tag, raw);
            break;
        }
    }

    QList<ImportedStatement> finish() { return std::move(result_); }

private:
    void closeTransaction()
    {
        if (!txn_)
            return;
        ImportedTxn& txn = txn_->txn;
        const bool readable = !txn.date.isEmpty() && txn_->hasAmount;
        if (readable && txn.payee.isEmpty())
            txn.payee = txn.memo;
        if (statement_) {
            if (readable)
                statement_->txns.append(std::move(txn));
            else
                ++statement_->unreadable;
        }
        txn_.reset();
    }

    void setField(Tag tag, QByteArrayView raw)
    {
        switch (tag) {
        case Tag::bankID:
        case Tag::acctID:
        case Tag::acctType:
            // Inside a transaction these name the other account of a transfer, never the
            // statement's own.
            if (statement_ && !txn_)
                setAccountField(tag, sharedText(raw));
            return;
        default:
            break;
        }
        if (!txn_)
            return;
        ImportedTxn& txn = txn_->txn;
        switch (tag) {
        case Tag::posted: {
            const std::optional<QDate> day = postedDay(raw);
            txn.date = day ? days_.text(*day) : QString();
            break;
        }
        case Tag::amount: {
            const std::optional<qint64> cents = amountCents(raw);
            txn_->hasAmount = cents.has_value();
            txn.cents = cents.value_or(0);
            break;
        }
        case Tag::fitID:
            txn.fitID = valueText(raw);
            break;
        case Tag::name:
            txn.payee = sharedText(raw);
            break;
        case Tag::memo:
            txn.memo = sharedText(raw);
            break;
        case Tag::checkNumber:
            txn.checkNo = sharedText(raw);
            break;
        default:
            break;
        }
    }

    void setAccountField(Tag tag, const QString& value)
    {
        if (tag == Tag::bankID)
            statement_->bankID = value;
        else if (tag == Tag::acctID)
            statement_->acctID = value;
        else
            statement_->acctType = value;
    }

    QString sharedText(QByteArrayView raw) { return texts_.text(asciiTrimmed(raw), valueText); }

    QList<qsizetype> sizes_;
    qsizetype opened_ = 0;
    std::optional<ImportedStatement> statement_;
    std::optional<OpenTxn> txn_;
    QList<ImportedStatement> result_;
    DayTexts days_;
    RepeatedTexts texts_;
};

qsizetype findOfxMark(QByteArrayView text)
{
    const QByteArrayView mark("<OFX>");
    for (qsizetype at = text.indexOf('<'); at >= 0 && at + mark.size() <= text.size();
         at = text.indexOf('<', at + 1)) {
        if (text.sliced(at, mark.size()).compare(mark, Qt::CaseInsensitive) == 0)
            return at;
    }
    return -1;
}

// Calls `visit(tag, value)` for every known tag from the "<" at `at` on, until it returns false;
// gives the place of the "<" where it stopped, or the end of the text.
template<typename Visit> qsizetype visitTags(QByteArrayView text, qsizetype at, Visit visit)
{
    const char* const data = text.data();
    const qsizetype size = text.size();
    while (at < size) {
        // `at` is on a "<"; the piece runs to the next one.
        const auto* next = static_cast<const char*>(std::memchr(data + at + 1, '<', size - at - 1));
        const qsizetype end = next ? next - data : size;
        const QByteArrayView piece = text.sliced(at + 1, end - at - 1);
        const qsizetype close = piece.indexOf('>');
        if (close >= 0) {
            const Tag tag = tagOf(piece.first(close));
            if (tag != Tag::other && !visit(tag, piece.sliced(close + 1)))
                return at;
        }
        at = end;
    }
    return size;
}

} // namespace

ParseError::ParseError()
    : UserError(QStringLiteral("That file doesn't contain any OFX or QFX data."))
{
}

namespace {

// Cuts a text given in pieces at every "<" from the "<OFX>" mark on and hands on each known
// tag with its value, once the value is whole.
class TagScanner {
public:
    explicit TagScanner(std::function<void(Tag, QByteArrayView)> act)
        : act_(std::move(act))
    {
    }

    void add(QByteArrayView text)
    {
        if (pending_.isEmpty()) {
            // A piece is read where it lies; only its last value is kept for the next one.
            pending_ = text.sliced(actOn(text, false)).toByteArray();
            return;
        }
        pending_ += text;
        pending_.remove(0, actOn(pending_, false));
    }

    // Throws ParseError when the text had no "<OFX>".
    void finish()
    {
        actOn(pending_, true);
        pending_.clear();
        if (!inOfx_)
            throw ParseError();
    }

private:
    // Acts on the tags of `text` whose values are whole, all of them `atEnd`; gives the place
    // from which the text is still to be read.
    qsizetype actOn(QByteArrayView text, bool atEnd)
    {
        qsizetype at = 0;
        if (!inOfx_) {
            at = findOfxMark(text);
            if (at < 0) {
                // The mark may be cut after its "<", and has no other "<" in it.
                const qsizetype last = text.lastIndexOf('<');
                return atEnd || last < 0 ? text.size() : last;
            }
            inOfx_ = true;
        }
        const qsizetype end = atEnd ? text.size() : text.lastIndexOf('<');
        visitTags(text.first(end), at, [this](Tag tag, QByteArrayView value) {
            act_(tag, value);
            return true;
        });
        return end;
    }

    std::function<void(Tag, QByteArrayView)> act_;
    bool inOfx_ = false;
    // The text from the last "<" added on: its value may go on in the next piece.
    QByteArray pending_;
};

// The transactions of each statement of a file, in file order. Counted first so that each
// list is made once at its full size: a list grown line by line leaves the memory of its
// smaller copies behind.
QList<qsizetype> statementSizes(BankFileReader& file)
{
    QList<qsizetype> sizes;
    bool inStatement = false;
    TagScanner scanner([&](Tag tag, QByteArrayView) {
        if (tag == Tag::statement || tag == Tag::creditCardStatement) {
            sizes.append(0);
            inStatement = true;
        } else if (tag == Tag::statementEnd) {
            inStatement = false;
        } else if (tag == Tag::transaction && inStatement) {
            ++sizes.last();
        }
    });
    file.readText([&scanner](QByteArrayView piece) { scanner.add(piece); });
    scanner.finish();
    return sizes;
}

} // namespace

struct StatementReader::State {
    explicit State(QList<qsizetype> sizes)
        : reader(std::move(sizes))
        , scanner([this](Tag tag, QByteArrayView value) { reader.act(tag, value); })
    {
    }

    Reader reader;
    TagScanner scanner;
};

StatementReader::StatementReader(QList<qsizetype> sizes)
    : state_(std::make_unique<State>(std::move(sizes)))
{
}

StatementReader::~StatementReader() = default;

void StatementReader::add(QByteArrayView text)
{
    state_->scanner.add(text);
}

QList<ImportedStatement> StatementReader::finish()
{
    state_->scanner.finish();
    return state_->reader.finish();
}

QList<ImportedStatement> parse(QByteArrayView text)
{
    StatementReader reader;
    reader.add(text);
    return reader.finish();
}

QList<ImportedStatement> read(BankFileReader& file)
{
    StatementReader reader(statementSizes(file));
    file.readText([&reader](QByteArrayView piece) { reader.add(piece); });
    return reader.finish();
}

} // namespace vesmor::OFXParser
