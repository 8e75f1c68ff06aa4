/*
 * Turns the bytes of a QIF export into records the importer can store, holding only one stretch of
 * the input in memory at a time. inspectText looks through the device first and settles the
 * encoding and where the text starts; RecordReader then cuts the text into records at the "^"
 * lines, under the kind chosen by the last "!" header. The read functions and SplitCursor walk the
 * lines of one record, where the first byte of a line says which field it holds. Much of what they
 * return are views into the reader's buffer, so a record must be used up before the next one is
 * asked for.
 */
#include "import/QIFReader.h"

#include "core/Money.h"
#include "core/UserError.h"
#include "import/QIFImporter.h"
#include "import/Utf8Check.h"

#include <QIODevice>

#include <algorithm>
#include <type_traits>

namespace vesmor::QIFImporter {

namespace {

constexpr qsizetype inspectChunk = 1 << 20;

[[noreturn]] void throwReadError(const QIODevice& device)
{
    throw UserError(QStringLiteral("The file could not be read: %1.").arg(device.errorString()));
}

// Where the line that starts the scan ends. `length` is the size of the break (CR LF is one);
// 0 means no break before `at`, which is either the end of the bytes or, when more bytes are
// still to come, the start of a character that may be a break and is cut off.
struct BreakScan {
    qsizetype at = 0;
    int length = 0;
};

// Breaks are LF, VT, FF, CR, CR LF and the Unicode line ends. `complete` says that no bytes follow
// `end`. A CR that is the last byte held counts as a break of one byte; if its LF comes with the
// next chunk, that LF ends an empty line, which RecordReader::next passes over.
BreakScan findBreak(const char* data, qsizetype from, qsizetype end, TextEncoding encoding, bool complete)
{
    const auto* p = reinterpret_cast<const uchar*>(data);
    for (qsizetype i = from; i < end; ++i) {
        const uchar c = p[i];
        // Ordinary ASCII text leaves the loop body at this first test, so the rarer cases cost
        // nothing for most bytes.
        if (c > 0x0D && c < 0x80)
            continue;
        if (c >= 0x0A && c <= 0x0D)
            return {i, (c == '\r' && i + 1 < end && p[i + 1] == '\n') ? 2 : 1};
        if (c < 0x80)
            continue;
        if (encoding == TextEncoding::latin1) {
            if (c == 0x85)
                return {i, 1};
            continue;
        }
        // U+0085 is C2 85; U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
        if (c == 0xC2 || c == 0xE2) {
            const int need = c == 0xC2 ? 1 : 2;
            // The bytes that would decide are not here yet. With more to come, the scan stops on
            // the lead byte so that it can resume there; at the true end the byte is plain text.
            if (i + need >= end) {
                if (!complete)
                    return {i, 0};
                continue;
            }
            if (c == 0xC2 && p[i + 1] == 0x85)
                return {i, 2};
            if (c == 0xE2 && p[i + 1] == 0x80 && (p[i + 2] == 0xA8 || p[i + 2] == 0xA9))
                return {i, 3};
        }
    }
    return {end, 0};
}

bool isSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmedOfSpacesAndTabs(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text[begin]))
        ++begin;
    while (end > begin && isSpaceOrTab(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Takes ASCII digits only, for bytes and for wider characters alike; digits of other scripts do
// not count.
template<class Char> bool isDigit(Char c)
{
    return c >= '0' && c <= '9';
}

// The amount a finance program usually writes ("-1,234.56", "12.5", ".75") read at once, or
// nothing when the text needs the general reader. It takes only texts that the general reader
// gives the same cents for.
std::optional<qint64> plainAmount(QByteArrayView text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    // For "-1,234.56" the loops leave 1234 in units and 56 in fraction, which gives -123456 cents.
    // Commas are skipped wherever they stand before the point.
    qint64 units = 0;
    int integerDigits = 0;
    for (; p < end && (isDigit(*p) || *p == ','); ++p) {
        if (*p == ',')
            continue;
        // Longer numbers go to the general reader, which knows where 64 bits end.
        if (++integerDigits > 15)
            return std::nullopt;
        units = units * 10 + (*p - '0');
    }
    int fraction = 0;
    int fractionDigits = 0;
    if (p < end && *p == '.') {
        for (++p; p < end && isDigit(*p); ++p) {
            if (++fractionDigits > 2)
                return std::nullopt;
            fraction = fraction * 10 + (*p - '0');
        }
    }
    // Anything left over, such as a trailing blank or a currency sign, and a text without a single
    // digit, such as "-" or ".", is left to the general reader.
    if (p != end || integerDigits + fractionDigits == 0)
        return std::nullopt;
    // A single decimal is tenths: "12.5" has fraction 5, which must become 50 to give 1250 cents.
    if (fractionDigits == 1)
        fraction *= 10;
    // At most 15 integer digits reach this line, so the product stays below 10^17 and cannot
    // overflow.
    const qint64 cents = units * 100 + fraction;
    return negative ? -cents : cents;
}

// Only an investment account can become a retirement account; every other kind passes unchanged.
// The markers are looked for anywhere in the name or description, ignoring case.
AccountKind withRetirementRule(AccountKind kind, const QString& name, const QString& description)
{
    if (kind != AccountKind::investment)
        return kind;
    // The blank keeps the end of the name and the start of the description from forming a marker
    // together.
    const QString words = (name + u' ' + description).toLower();
    for (const char16_t* marker : {u"ira", u"roth", u"401", u"retire"}) {
        if (words.contains(QStringView(marker)))
            return AccountKind::retirement;
    }
    return kind;
}

// One piece of a date: an optional sign, then decimal digits only. A piece far outside every
// valid range stops growing, so a long run of digits cannot overflow.
struct DatePiece {
    int value = 0;
    int sign = 1;
    // Counts every character added, valid or not. Zero marks an empty piece, and a sign is
    // accepted only while this is zero.
    qsizetype length = 0;
    // Tells a lone sign from a number: "-" is valid character by character but has no value.
    bool hasDigit = false;
    bool valid = true;

    void add(char32_t c)
    {
        if ((c == '+' || c == '-') && length == 0)
            sign = c == '-' ? -1 : 1;
        else if (isDigit(c)) {
            hasDigit = true;
            // Growth stops once the value has seven digits, so it never exceeds 9999999 and fits
            // an int even after the sign is applied.
            if (value < 1000000)
                value = value * 10 + int(c - '0');
        } else
            valid = false;
        ++length;
    }
    int number() const { return sign * value; }
};

bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int month, int year)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    default:
        return 31;
    }
}

// Fills from the right and pads with zeros: 7 in width 2 gives "07". The value must not be
// negative or have more digits than `width`, or the leading digits are lost.
void putDigits(char16_t* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
}

// The date reading shared by text and bytes: only ASCII characters take part, every other
// character spoils the piece it is in.
template<class Char> std::optional<QString> parseDateUnits(const Char* begin, const Char* end)
{
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    // An apostrophe does two things: it separates pieces like a slash, and it puts a short year in
    // the 2000s.
    const bool apostrophe = std::find(begin, end, Char('\'')) != end;
    DatePiece pieces[3];
    int count = 0;
    DatePiece current;
    // Empty pieces are dropped, so "1//15/24" reads like "1/15/24". The count goes on past three
    // without storing, which lets a fourth piece make the date invalid.
    const auto endPiece = [&] {
        if (current.length > 0) {
            if (count < 3)
                pieces[count] = current;
            ++count;
        }
        current = DatePiece();
    };
    // Blanks inside the text are ignored because some dates pad their numbers: "1/ 5/24" is the
    // 5th of January.
    for (const Char* p = begin; p < end; ++p) {
        if (*p == '/' || (apostrophe && *p == '\''))
            endPiece();
        else if (*p != ' ')
            current.add(char32_t(std::make_unsigned_t<Char>(*p)));
    }
    endPiece();
    if (count != 3)
        return std::nullopt;
    for (const DatePiece& piece : pieces) {
        if (!piece.valid || !piece.hasDigit)
            return std::nullopt;
    }
    const int month = pieces[0].number();
    const int day = pieces[1].number();
    int year = pieces[2].number();
    // Two-digit years without an apostrophe turn at 50: "24" is 2024, "50" is 2050 and "51" is
    // 1951. With one, "1/15'85" is 2085.
    if (year <= 99)
        year += (apostrophe || year <= 50) ? 2000 : 1900;
    // The month is tested before daysInMonth is called, since that function gives 31 for any
    // number it does not know.
    if (month < 1 || month > 12 || year < 1900 || year > 2200 || day < 1 || day > daysInMonth(month, year))
        return std::nullopt;
    // The dashes are in place and the digits go around them, at 0, 5 and 8. The range check above
    // guarantees a four-digit year. The fixed width makes these strings sort by date, which the
    // importer relies on when it compares them with today.
    char16_t out[10] = {0, 0, 0, 0, u'-', 0, 0, u'-', 0, 0};
    putDigits(out, year, 4);
    putDigits(out + 5, month, 2);
    putDigits(out + 8, day, 2);
    return QString(reinterpret_cast<const QChar*>(out), 10);
}

} // namespace

QString decode(QByteArrayView bytes, TextEncoding encoding)
{
    if (bytes.isEmpty())
        return QString();
    return encoding == TextEncoding::utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// Reads from the device's current position and leaves it wherever reading stopped, so the caller
// must seek to textStart before making a RecordReader. An empty device returns the default facts
// with no header found.
TextFacts inspectText(QIODevice& device)
{
    TextFacts facts;
    QByteArray chunk(inspectChunk, Qt::Uninitialized);
    Utf8Check check;
    bool first = true;
    for (;;) {
        const qint64 got = device.read(chunk.data(), chunk.size());
        if (got < 0)
            throwReadError(device);
        if (got == 0)
            break;
        QByteArrayView piece(chunk.constData(), got);
        if (first) {
            first = false;
            // A UTF-8 byte order mark would hide the "!" that must come first. It is cut off here
            // and counted in textStart so that the record reader starts after it.
            if (piece.startsWith(QByteArrayView("\xEF\xBB\xBF", 3))) {
                facts.textStart = 3;
                piece = piece.sliced(3);
            }
            facts.beginsWithHeader = piece.startsWith('!');
            // Nothing else matters about a file that is no QIF file at all.
            if (!facts.beginsWithHeader)
                return facts;
        }
        check.feed(reinterpret_cast<const uchar*>(piece.data()), piece.size());
        // One invalid sequence settles the matter, so the rest of a big file need not be read.
        if (check.invalid())
            break;
    }
    // Text that is not valid UTF-8 is taken as Latin-1, in which every byte is a character, so
    // decoding it cannot fail.
    facts.encoding = check.valid() ? TextEncoding::utf8 : TextEncoding::latin1;
    return facts;
}

// Letter case is ignored. The account header must match in full, a category header only by its
// beginning, and a transaction type in full once surrounding blanks and tabs are gone: "!Type:
// Bank" is a transaction header. Any other header gives none, and the reader then passes over all
// that follows until the next header.
RecordKind recordKindOf(QByteArrayView header, TextEncoding encoding)
{
    const QString lower = decode(header, encoding).toLower();
    if (lower == u"!account")
        return RecordKind::account;
    if (lower.startsWith(u"!type:cat"))
        return RecordKind::category;
    if (lower.startsWith(u"!type:")) {
        QStringView type = QStringView(lower).sliced(6);
        while (!type.isEmpty() && (type.front() == u' ' || type.front() == u'\t'))
            type = type.sliced(1);
        while (!type.isEmpty() && (type.back() == u' ' || type.back() == u'\t'))
            type.chop(1);
        for (const char16_t* known : {u"bank", u"ccard", u"cash", u"oth a", u"oth l", u"invst", u"port"}) {
            if (type == QStringView(known))
                return RecordKind::transaction;
        }
    }
    return RecordKind::none;
}

// A chunk of zero bytes would make every read return 0, which readMore takes for the end of the
// device; hence the minimum of one.
RecordReader::RecordReader(QIODevice& device, TextEncoding encoding, qsizetype chunkSize)
    : device_(device)
    , encoding_(encoding)
    , chunkSize_(qMax<qsizetype>(chunkSize, 1))
{
}

// Hands out a record when its "^" line is met; the text holds neither the header nor the "^" line.
// It points into buffer_ and holds only until the next call, which may move or reallocate the
// buffer. Between steps recordStart_ <= position_ <= scanned_ <= size_, where position_ is the
// start of the current line.
bool RecordReader::next(Record& record)
{
    for (;;) {
        const qsizetype lineStart = position_;
        const BreakScan scan = findBreak(buffer_.constData(), scanned_, size_, encoding_, atEnd_);
        qsizetype lineEnd = scan.at;
        if (scan.length > 0) {
            position_ = scan.at + scan.length;
        } else if (atEnd_) {
            // The last line of a file needs no break after it.
            if (lineStart == size_)
                return false;
            position_ = size_;
        } else {
            // The search resumes here after more bytes arrive, so a line longer than a chunk is
            // not scanned from its start again. position_ stays put, as the line is still
            // unfinished.
            scanned_ = scan.at;
            readMore();
            continue;
        }
        scanned_ = position_;
        if (lineEnd == lineStart)
            continue;

        const char first = buffer_.at(lineStart);
        if (first == '!') {
            // A header also discards the lines gathered since the last "^", because the record
            // start moves past it.
            kind_ = recordKindOf(
                QByteArrayView(buffer_.constData() + lineStart, lineEnd - lineStart), encoding_);
            recordStart_ = position_;
        } else if (first == '^') {
            // The start is kept before recordStart_ moves on. Moving it for unselected records too
            // lets readMore release their bytes.
            const qsizetype start = recordStart_;
            recordStart_ = position_;
            if (kind_ != RecordKind::none) {
                record.kind = kind_;
                record.text = QByteArrayView(buffer_.constData() + start, lineStart - start);
                return true;
            }
        } else if (kind_ == RecordKind::none) {
            // Lines under a header that selects nothing are never read; keeping them would only
            // hold memory.
            recordStart_ = position_;
        }
    }
}

void RecordReader::readMore()
{
    // Keep the record being gathered, drop what was handed out before it.
    if (recordStart_ > 0) {
        // The kept bytes may overlap their new place, which memmove allows. Every offset must
        // shift by the same amount: with recordStart_ 900, position_ 950 and size_ 1000, 100 bytes
        // move to the front and position_ becomes 50.
        std::memmove(buffer_.data(), buffer_.constData() + recordStart_, size_t(size_ - recordStart_));
        size_ -= recordStart_;
        position_ -= recordStart_;
        scanned_ -= recordStart_;
        recordStart_ = 0;
    }
    // Doubling keeps repeated growth cheap for a long record. With a buffer and chunk of 1000 and
    // 300 bytes kept, only 700 are free, so the buffer grows to 2000.
    if (buffer_.size() - size_ < chunkSize_)
        buffer_.resize(qMax(buffer_.size() * 2, size_ + chunkSize_));
    const qint64 got = device_.read(buffer_.data() + size_, chunkSize_);
    if (got < 0)
        throwReadError(device_);
    // From now on findBreak is told the bytes are complete, so a cut-off character no longer asks
    // for more and the last line may lack a break.
    if (got == 0)
        atEnd_ = true;
    size_ += got;
}

// Skips empty lines, so a returned line has at least one byte. Callers depend on this when they
// take line[0] and sliced(1) without a check.
bool LineCursor::next(QByteArrayView& line)
{
    while (position_ < text_.size()) {
        const qsizetype lineStart = position_;
        const BreakScan scan = findBreak(text_.data(), lineStart, text_.size(), encoding_, true);
        position_ = scan.at + scan.length;
        if (scan.at > lineStart) {
            line = text_.sliced(lineStart, scan.at - lineStart);
            return true;
        }
    }
    return false;
}

// Splits the value of an "L" or "S" line. "[Savings]/Trip" is a transfer to Savings with the tag
// Trip; "Food:Dining/Trip" is the category Food:Dining with the same tag. A "[" that is never
// closed is read as part of a category.
LineTarget lineTarget(QByteArrayView value)
{
    LineTarget target;
    if (value.startsWith('[')) {
        const qsizetype close = value.indexOf(']');
        if (close >= 0) {
            target.transfer = value.sliced(1, close - 1);
            const QByteArrayView rest = value.sliced(close + 1);
            if (rest.startsWith('/'))
                target.tag = rest.sliced(1);
            return target;
        }
    }
    // The last slash divides, so a category may itself contain one: "A/B/C" is the category A/B
    // with the tag C.
    const qsizetype slash = value.lastIndexOf('/');
    if (slash >= 0) {
        target.category = value.first(slash);
        target.tag = value.sliced(slash + 1);
        return target;
    }
    target.category = value;
    return target;
}

// Common amounts are read straight from the bytes; only the others pay for decoding. Nothing is
// returned when the general reader finds no amount either.
std::optional<qint64> parseAmount(QByteArrayView value, TextEncoding encoding)
{
    if (const std::optional<qint64> cents = plainAmount(value))
        return cents;
    return Money::parse(decode(value, encoding));
}

// Needs no encoding: the characters of a date are ASCII, which has the same bytes in UTF-8 and
// Latin-1.
std::optional<QString> parseDate(QByteArrayView value)
{
    return parseDateUnits(value.data(), value.data() + value.size());
}

// Reduces the marks to the two that are stored, "*" and "X". An empty, longer or unknown mark
// gives an empty string.
QString clearedMark(QByteArrayView value)
{
    const QByteArrayView mark = trimmedOfSpacesAndTabs(value);
    if (mark.size() != 1)
        return QString();
    switch (mark[0]) {
    case '*':
    case 'c':
    case 'C':
        return QStringLiteral("*");
    case 'X':
    case 'x':
    case 'R':
    case 'r':
        return QStringLiteral("X");
    default:
        return QString();
    }
}

// Cuts a name at its first NUL. One that starts with NUL becomes empty, and readAccount and
// readCategory then drop the record.
QByteArrayView storedText(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text : text.first(nul);
}

std::optional<QString> parseDate(QStringView text)
{
    return parseDateUnits(text.utf16(), text.utf16() + text.size());
}

AccountKind accountKind(QStringView qifType, QStringView name)
{
    const QString type = qifType.toString().toLower();
    if (type == u"ccard")
        return AccountKind::creditCard;
    if (type == u"oth a")
        return AccountKind::asset;
    if (type == u"oth l")
        return AccountKind::liability;
    if (type == u"port" || type == u"invst")
        return AccountKind::investment;
    // The order of the tests decides for names that fit several: "Money Market Savings" is a money
    // market account. A bank account whose name has none of these words ends as cash, like an
    // unknown type.
    if (type == u"bank") {
        const QString lowerName = name.toString().toLower();
        if (lowerName.contains(u"money market"))
            return AccountKind::moneyMarket;
        if (lowerName.contains(u"saving"))
            return AccountKind::savings;
        if (lowerName.contains(u"check"))
            return AccountKind::checking;
    }
    return AccountKind::cash;
}

// When a letter repeats, its last line wins. Without a name there is no record. The balance stays
// unset unless a readable one is stated, which is how handleAccount knows to keep the balance of
// an earlier record.
std::optional<AccountRecord> readAccount(QByteArrayView text, TextEncoding encoding)
{
    AccountRecord record;
    QByteArrayView name;
    QByteArrayView type;
    QByteArrayView description;
    LineCursor lines(text, encoding);
    QByteArrayView line;
    while (lines.next(line)) {
        const QByteArrayView value = line.sliced(1);
        switch (line[0]) {
        case 'N':
            name = storedText(value);
            break;
        case 'T':
            type = value;
            break;
        case 'D':
            description = value;
            break;
        case 'B':
            // An unreadable amount leaves the value from an earlier line alone.
            if (const std::optional<qint64> balance = parseAmount(value, encoding))
                record.balance = balance;
            break;
        case 'L':
            if (const std::optional<qint64> limit = parseAmount(value, encoding))
                record.creditLimit = limit;
            break;
        default:
            break;
        }
    }
    if (name.isEmpty())
        return std::nullopt;
    record.name = decode(name, encoding);
    record.description = decode(description, encoding);
    record.kind = withRetirementRule(
        accountKind(decode(type, encoding), record.name), record.name, record.description);
    return record;
}

std::optional<CategoryRecord> readCategory(QByteArrayView text, TextEncoding encoding)
{
    QByteArrayView name;
    QByteArrayView description;
    CategoryRecord record;
    LineCursor lines(text, encoding);
    QByteArrayView line;
    while (lines.next(line)) {
        switch (line[0]) {
        case 'N':
            name = storedText(line.sliced(1));
            break;
        case 'D':
            description = line.sliced(1);
            break;
        // The flags count by the presence of their line; whatever follows the letter is ignored.
        case 'I':
            record.isIncome = true;
            break;
        case 'T':
            record.isTax = true;
            break;
        default:
            break;
        }
    }
    if (name.isEmpty())
        return std::nullopt;
    record.name = decode(name, encoding);
    record.description = decode(description, encoding);
    return record;
}

// Gathers the views and parsed values without deciding whether the record is usable; the importer
// asks complete() for that. Payee, memo, mark, number and target still point into `text`.
TransactionRecord readTransaction(QByteArrayView text, TextEncoding encoding)
{
    TransactionRecord transaction;
    bool splitOpen = false;
    LineCursor lines(text, encoding);
    QByteArrayView line;
    while (lines.next(line)) {
        const QByteArrayView value = line.sliced(1);
        switch (line[0]) {
        case 'D':
            transaction.date = parseDate(value);
            break;
        case 'T':
        case 'U':
            // "T" and "U" both state the total, and the first readable one wins: an unreadable "T"
            // still leaves room for "U".
            if (!transaction.amount)
                transaction.amount = parseAmount(value, encoding);
            break;
        case 'P':
            transaction.payee = value;
            break;
        case 'M':
            transaction.memo = value;
            break;
        case 'C':
            transaction.cleared = value;
            break;
        case 'N':
            transaction.checkNumber = value;
            break;
        case 'L':
            transaction.target = lineTarget(value);
            break;
        // Counted here the way SplitCursor reads them.
        case 'S':
            // A split counts when it closes, by "$", by the next "S" or by the end of the record.
            // The lines S, $, S, S, $ give three: the second "S" is closed by the third. A "$"
            // with no split open adds nothing.
            transaction.splitCount += splitOpen ? 1 : 0;
            splitOpen = true;
            break;
        case '$':
            transaction.splitCount += splitOpen ? 1 : 0;
            splitOpen = false;
            break;
        default:
            break;
        }
    }
    transaction.splitCount += splitOpen ? 1 : 0;
    return transaction;
}

// Must close splits by the same rules as readTransaction, since the count stored with the
// transaction comes from there and the rows come from here.
bool SplitCursor::next(SplitRecord& split)
{
    QByteArrayView line;
    while (lines_.next(line)) {
        const QByteArrayView value = line.sliced(1);
        switch (line[0]) {
        case 'S': {
            // A new "S" ends a split that never got its amount. That one is returned with amount
            // 0, while the new one waits in open_ for the next call.
            const std::optional<SplitRecord> closed = open_;
            open_ = SplitRecord {lineTarget(value), {}, 0};
            if (closed) {
                split = *closed;
                return true;
            }
            break;
        }
        case 'E':
            if (open_)
                open_->memo = value;
            break;
        case '$':
            if (open_) {
                // An unreadable amount becomes 0 instead of dropping the split, so the number of
                // rows still agrees with the count.
                open_->amount = parseAmount(value, encoding_).value_or(0);
                split = *open_;
                open_.reset();
                return true;
            }
            break;
        default:
            break;
        }
    }
    // The lines are used up: a split still open is returned once, and the reset makes the
    // following call return false.
    if (!open_)
        return false;
    split = *open_;
    open_.reset();
    return true;
}

} // namespace vesmor::QIFImporter
