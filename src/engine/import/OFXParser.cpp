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
    checkNumber,
    signOn,
    signOnEnd,
    status,
    statusEnd,
    code,
    severity,
    message,
    ofxEnd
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
        {"SONRS", Tag::signOn},
        {"/SONRS", Tag::signOnEnd},
        {"STATUS", Tag::status},
        {"/STATUS", Tag::statusEnd},
        {"CODE", Tag::code},
        {"SEVERITY", Tag::severity},
        {"MESSAGE", Tag::message},
        {"/OFX", Tag::ofxEnd},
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

// Which references a value's text decodes. Days and amounts are digits the bank writes as
// they are; a number reference there is no digit of it.
enum class References { all, named };

// The character a reference names: "lt", "amp", "#233", "#xE9"; nothing for any other name,
// or a number that is no character a text may hold.
std::optional<char32_t> referencedCharacter(QStringView name, References kinds)
{
    static const struct {
        const char16_t* name;
        char32_t character;
    } named[] = {{u"lt", U'<'}, {u"gt", U'>'}, {u"amp", U'&'}, {u"quot", U'"'}, {u"apos", U'\''},
        {u"nbsp", U'\u00A0'}};
    for (const auto& entry : named) {
        if (name == QStringView(entry.name))
            return entry.character;
    }
    if (kinds == References::named || name.size() < 2 || name[0] != u'#')
        return std::nullopt;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const QStringView digits = name.sliced(hex ? 2 : 1);
    bool ok = false;
    const uint value = digits.isEmpty() || digits.size() > 8 ? 0 : digits.toUInt(&ok, hex ? 16 : 10);
    if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return char32_t(value);
}

// SGML and XML character references replaced by their characters in one pass, so that
// "&amp;lt;" reads "&lt;" as the bank meant; an "&" that begins no known reference stays.
QString decodedReferences(const QString& text, References kinds)
{
    // The longest reference read: "&#x10FFFF;" and a little room for leading zeros.
    constexpr qsizetype longestName = 10;
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype amp = text.indexOf(u'&', at);
        if (amp < 0)
            break;
        out += QStringView(text).sliced(at, amp - at);
        const qsizetype semicolon = text.indexOf(u';', amp + 1);
        std::optional<char32_t> character;
        if (semicolon > amp + 1 && semicolon - amp - 1 <= longestName)
            character = referencedCharacter(QStringView(text).sliced(amp + 1, semicolon - amp - 1), kinds);
        if (character) {
            out += QString::fromUcs4(&*character, 1);
            at = semicolon + 1;
        } else {
            out += u'&';
            at = amp + 1;
        }
    }
    out += QStringView(text).sliced(at);
    return out;
}

// The value as text: white space and line ends of any script gone from both ends, and the
// character references of SGML and XML decoded.
QString valueText(QByteArrayView raw, References kinds = References::all)
{
    // The indentation of the next line is dropped before decoding, the rarer spaces of other
    // scripts after it.
    const QByteArrayView bytes = asciiTrimmed(raw);
    if (isPlainAscii(bytes))
        return QString::fromLatin1(bytes);
    QString value = QString::fromUtf8(bytes).trimmed();
    if (value.contains(u'&'))
        value = decodedReferences(value, kinds).trimmed();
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
        decoded = valueText(raw, References::named).toUtf8();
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
        return amountCents(valueText(raw, References::named));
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

// One transaction while it is being read: its texts are places in its statement's table (its
// bank id is kept by the reader).
struct OpenTxn {
    ImportedTxns::Line line;
    bool hasAmount = false;
};

// A STATUS aggregate: how the bank says a request of the download went.
struct BankStatus {
    QString code;
    QString severity;
    QString message;
    bool signOn = false; // of the sign-on, which no statement of the file can be trusted without

    bool isError() const { return severity.compare(u"ERROR", Qt::CaseInsensitive) == 0; }
};

bool hasLetter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

// Some banks fill NAME with a reference number and put the payee in the memo.
bool isOnlyDigits(const QString& text)
{
    return !text.isEmpty()
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return isDigit(c) || c == u' '; });
}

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
            // A statement left open has lost its end, not its complete lines; a transaction
            // left open may have lost any of its fields.
            txn_.reset();
            if (statement_)
                closeStatement(true);
            statement_ = ImportedStatement();
            statement_->isCreditCard = tag == Tag::creditCardStatement;
            statement_->txns.reserve(sizes_.value(opened_++));
            // The places of texts are the new statement's own.
            days_ = DayTexts();
            texts_ = RepeatedTexts<quint32>();
            break;
        case Tag::statementEnd:
            closeTransaction();
            if (statement_)
                closeStatement(false);
            break;
        case Tag::transaction:
            closeTransaction();
            txn_ = OpenTxn();
            fitID_.resize(0);
            break;
        case Tag::transactionEnd:
            closeTransaction();
            break;
        case Tag::signOn:
        case Tag::signOnEnd:
            inSignOn_ = tag == Tag::signOn;
            break;
        case Tag::status:
            closeStatus();
            status_ = BankStatus();
            status_->signOn = inSignOn_;
            break;
        case Tag::statusEnd:
            closeStatus();
            break;
        case Tag::ofxEnd:
            ended_ = true;
            break;
        default:
            setField(tag, raw);
            break;
        }
    }

    // The statements read. A file that ends early (no "</OFX>", or inside a statement or a
    // transaction) keeps its complete lines, and its last statement is marked cut. Throws
    // BankError when the bank's sign-on failed, or when it reported an error and sent no line.
    QList<ImportedStatement> finish()
    {
        closeStatus();
        // A transaction without its end may have lost any of its fields.
        txn_.reset();
        if (statement_)
            closeStatement(true);
        if (!ended_ && !result_.isEmpty())
            result_.last().cut = true;
        const bool anyLine = std::any_of(result_.cbegin(), result_.cend(),
            [](const ImportedStatement& statement) { return !statement.txns.isEmpty() || statement.unreadable > 0; });
        if (signOnError_)
            throw BankError(signOnError_->code, signOnError_->message);
        if (otherError_ && !anyLine)
            throw BankError(otherError_->code, otherError_->message);
        return std::move(result_);
    }

private:
    void closeStatement(bool cut)
    {
        statement_->cut = cut;
        result_.append(std::move(*statement_));
        statement_.reset();
    }

    // The first error of each kind is the one reported.
    void closeStatus()
    {
        if (status_ && status_->isError()) {
            std::optional<BankStatus>& first = status_->signOn ? signOnError_ : otherError_;
            if (!first)
                first = std::move(status_);
        }
        status_.reset();
    }

    void closeTransaction()
    {
        if (!txn_)
            return;
        if (statement_) {
            ImportedTxns& txns = statement_->txns;
            ImportedTxns::Line& line = txn_->line;
            // A readable day's text is never empty, and only the empty text has the place 0.
            const bool readable = line.date != 0 && txn_->hasAmount;
            if (readable
                && (line.payee == 0 || (isOnlyDigits(txns.text(line.payee)) && hasLetter(txns.text(line.memo)))))
                line.payee = line.memo;
            if (readable)
                txns.append(line, QByteArrayView(fitID_));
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
                setAccountField(tag, valueText(raw));
            return;
        case Tag::code:
        case Tag::severity:
        case Tag::message:
            if (status_)
                setStatusField(tag, valueText(raw));
            return;
        default:
            break;
        }
        // A transaction outside a statement is never kept: its texts have no table to go to.
        if (!txn_ || !statement_)
            return;
        ImportedTxns::Line& line = txn_->line;
        switch (tag) {
        case Tag::posted: {
            const std::optional<QDate> day = postedDay(raw);
            line.date = day ? days_.place(*day, statement_->txns) : 0;
            break;
        }
        case Tag::amount: {
            const std::optional<qint64> cents = amountCents(raw);
            txn_->hasAmount = cents.has_value();
            line.cents = cents.value_or(0);
            break;
        }
        case Tag::fitID: {
            // Mostly plain ASCII, which is its own UTF-8 text.
            const QByteArrayView bytes = asciiTrimmed(raw);
            fitID_.resize(0);
            if (isPlainAscii(bytes))
                fitID_.append(bytes);
            else
                fitID_.append(valueText(raw).toUtf8());
            break;
        }
        case Tag::name:
            line.payee = sharedText(raw);
            break;
        case Tag::memo:
            line.memo = sharedText(raw);
            break;
        case Tag::checkNumber:
            line.checkNo = sharedText(raw);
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

    void setStatusField(Tag tag, const QString& value)
    {
        if (tag == Tag::code)
            status_->code = value;
        else if (tag == Tag::severity)
            status_->severity = value;
        else
            status_->message = value;
    }

    // The place of the value's text in the statement's table.
    quint32 sharedText(QByteArrayView raw)
    {
        return texts_.text(asciiTrimmed(raw),
            [this](QByteArrayView bytes) { return statement_->txns.addText(valueText(bytes)); });
    }

    QList<qsizetype> sizes_;
    qsizetype opened_ = 0;
    std::optional<ImportedStatement> statement_;
    std::optional<OpenTxn> txn_;
    QList<ImportedStatement> result_;
    bool inSignOn_ = false;
    std::optional<BankStatus> status_;
    std::optional<BankStatus> signOnError_;
    std::optional<BankStatus> otherError_;
    bool ended_ = false; // "</OFX>" was read
    QByteArray fitID_; // of the open transaction, as UTF-8
    DayTexts days_;
    RepeatedTexts<quint32> texts_;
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

constexpr QByteArrayView cdataOpen("<![CDATA[");
constexpr QByteArrayView cdataClose("]]>");

// Whether the text at `at` may begin a CDATA section: it does, or it ends before saying.
enum class Cdata { no, yes, unknown };
Cdata cdataAt(QByteArrayView text, qsizetype at)
{
    const QByteArrayView rest = text.sliced(at);
    if (rest.size() >= cdataOpen.size())
        return rest.first(cdataOpen.size()) == cdataOpen ? Cdata::yes : Cdata::no;
    return cdataOpen.startsWith(rest) ? Cdata::unknown : Cdata::no;
}

// A value that goes on in CDATA sections ("<NAME><![CDATA[ALDI STORE]]>"), whose text is taken
// as written, "<" and "&" included: `value` is what stands before the first section, `at` the
// section's "<". The value is written into `joined`, its sections' "&" as a reference so that the
// value's decoding gives them back as written. Gives the place after the value, or nothing when
// the text ends before the value does and `atEnd` is false: the rest is still to come. A file
// that ends inside a section keeps the section's text.
std::optional<qsizetype> cdataValue(
    QByteArrayView text, qsizetype at, QByteArrayView value, QByteArray& joined, bool atEnd)
{
    joined = value.toByteArray();
    while (true) {
        const Cdata opens = cdataAt(text, at);
        if (opens == Cdata::no)
            return at;
        if (opens == Cdata::unknown)
            return atEnd ? std::optional<qsizetype>(text.size()) : std::nullopt;
        const qsizetype from = at + cdataOpen.size();
        qsizetype close = text.indexOf(cdataClose, from);
        if (close < 0 && !atEnd)
            return std::nullopt;
        if (close < 0)
            close = text.size();
        joined += text.sliced(from, close - from).toByteArray().replace("&", "&amp;");
        at = std::min(close + cdataClose.size(), text.size());
        const qsizetype next = text.indexOf('<', at);
        if (next < 0 && !atEnd)
            return std::nullopt;
        const qsizetype end = next < 0 ? text.size() : next;
        joined += text.sliced(at, end - at);
        at = end;
        if (at == text.size())
            return at;
    }
}

// Calls `visit(tag, value)` for every known tag from the "<" at `at` on, until it returns false;
// gives the place of the "<" where it stopped. Unless `atEnd`, the last tag's value may go on
// in text still to come, and it stops before it.
template<typename Visit> qsizetype visitTags(QByteArrayView text, qsizetype at, bool atEnd, Visit visit)
{
    const char* const data = text.data();
    const qsizetype size = text.size();
    QByteArray joined;
    while (at < size) {
        // `at` is on a "<"; the piece runs to the next one.
        const auto* next = static_cast<const char*>(std::memchr(data + at + 1, '<', size - at - 1));
        if (!next && !atEnd)
            return at;
        const qsizetype end = next ? next - data : size;
        const QByteArrayView piece = text.sliced(at + 1, end - at - 1);
        const qsizetype close = piece.indexOf('>');
        qsizetype resume = end;
        if (close >= 0) {
            const Tag tag = tagOf(piece.first(close));
            QByteArrayView value = piece.sliced(close + 1);
            if (tag != Tag::other && end < size && cdataAt(text, end) != Cdata::no) {
                const std::optional<qsizetype> after = cdataValue(text, end, value, joined, atEnd);
                if (!after)
                    return at;
                value = joined;
                resume = *after;
            }
            if (tag != Tag::other && !visit(tag, value))
                return at;
        }
        at = resume;
    }
    return size;
}

} // namespace

ParseError::ParseError()
    : UserError(QStringLiteral("That file doesn't contain any OFX or QFX data."))
{
}

namespace {

// The bank's words as it sent them, cut where an alert could no longer show them.
QString bankErrorText(QString code, QString message)
{
    constexpr qsizetype longest = 400;
    for (QString* text : {&code, &message}) {
        if (text->size() > longest) {
            // Never half of a character outside the basic plane.
            const qsizetype keep = text->at(longest - 2).isHighSurrogate() ? longest - 2 : longest - 1;
            *text = text->first(keep) + u'…';
        }
    }
    const QString number = code.isEmpty() ? QString() : QStringLiteral(" (error %1)").arg(code);
    if (message.isEmpty())
        return QStringLiteral("Your bank sent an error instead of transactions%1.").arg(number);
    return QStringLiteral("Your bank sent an error instead of transactions%1: “%2”").arg(number, message);
}

} // namespace

BankError::BankError(const QString& code, const QString& message)
    : UserError(bankErrorText(code, message))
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
        return visitTags(text, at, atEnd, [this](Tag tag, QByteArrayView value) {
            act_(tag, value);
            return true;
        });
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
    if (!file.mayHold("<OFX>"))
        throw ParseError();
    StatementReader reader(statementSizes(file));
    file.readText([&reader](QByteArrayView piece) { reader.add(piece); });
    return reader.finish();
}

} // namespace vesmor::OFXParser
