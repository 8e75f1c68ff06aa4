#include "import/CSVMapping.h"

#include "core/Blanks.h"
#include "core/Money.h"
#include "core/WorkProgress.h"
#include "import/DatePattern.h"
#include "import/RepeatedTexts.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

namespace vesmor {

namespace {

// Words of column titles, as folded (titleKey): English first, then the French, German,
// Hungarian and Spanish words of the banks whose exports users bring most.
const char* const headerWords[] = {"date", "amount", "description", "payee", "memo", "debit", "credit",
    "balance", "posted", "check", "number", "type", "category", "status", "desc", "transactions", "datum",
    "buchungstag", "wertstellung", "betrag", "umsatz", "soll", "haben", "saldo", "kontostand",
    "empfanger", "auftraggeber", "verwendungszweck", "libelle", "montant", "solde", "beneficiaire",
    "osszeg", "egyenleg", "kozlemeny", "partner", "megnevezes", "terheles", "jovairas", "fecha",
    "importe", "concepto"};

// The first column, left to right, whose title holds the first keyword of the list that any
// title holds; -1 when none does. The keyword order outranks the column order.
int find(const QStringList& titles, std::initializer_list<const char*> keywords,
    std::initializer_list<int> excluding = {})
{
    for (const char* keyword : keywords) {
        for (int column = 0; column < titles.size(); ++column) {
            if (std::find(excluding.begin(), excluding.end(), column) != excluding.end())
                continue;
            if (titles.at(column).contains(QLatin1String(keyword)))
                return column;
        }
    }
    return -1;
}

bool holdsHeaderWord(const QString& title)
{
    return std::any_of(std::begin(headerWords), std::end(headerWords),
        [&](const char* word) { return title.contains(QLatin1String(word)); });
}

bool isHeader(const QStringList& titles)
{
    return std::any_of(titles.cbegin(), titles.cend(), holdsHeaderWord);
}

// A title as the header words are written: lower case, without accents, so that "Débit",
// "DEBIT" and "debit" are one word.
QString titleKey(const QString& title)
{
    const QString decomposed = Blanks::trimmed(title).toLower().normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isMark())
            key.append(c);
    }
    return key;
}

QStringList titleKeys(QStringList titles)
{
    for (QString& title : titles)
        title = titleKey(title);
    return titles;
}

// The fields of a row up to its last one that is not blank.
qsizetype filledWidth(const QStringList& fields)
{
    qsizetype width = fields.size();
    while (width > 0 && Blanks::trimmed(fields.at(width - 1)).isEmpty())
        --width;
    return width;
}

enum class Side { out, in };

// What a debit/credit cell says, nothing for any other text.
std::optional<Side> sideOf(const QString& cell)
{
    const QString word = cell.toLower();
    if (word == u"debit" || word == u"dr" || word == u"d")
        return Side::out;
    if (word == u"credit" || word == u"cr" || word == u"c")
        return Side::in;
    return std::nullopt;
}

// The amount's magnitude with the sign its debit/credit cell gives; nothing when the cell says
// neither, for an unknown side is no guess: a debit must not pass for a deposit.
std::optional<qint64> withSide(qint64 cents, const QString& cell)
{
    const std::optional<Side> side = sideOf(cell);
    if (!side)
        return std::nullopt;
    return *side == Side::out ? -std::llabs(cents) : std::llabs(cents);
}

// The first column whose title may name the side of the amount and whose values in the first
// 60 data rows are all debit/credit words (at least one); -1 when none. A value that repeats
// the title, as a header repeated further down does, is no value.
int findDebitCreditColumn(const CsvRows& rows, const QStringList& titles)
{
    const char* const titleWords[] = {"type", "indicator", "debit", "credit", "dr/cr", "cr/dr", "d/c", "c/d"};
    for (int column = 0; column < titles.size(); ++column) {
        const QString& title = titles.at(column);
        if (std::none_of(std::begin(titleWords), std::end(titleWords),
                [&](const char* word) { return title.contains(QLatin1String(word)); }))
            continue;
        int sides = 0;
        bool all = true;
        for (qsizetype row = 1; row < std::min<qsizetype>(rows.size(), 61) && all; ++row) {
            const QString value = Blanks::trimmed(rows.field(row, column));
            if (value.isEmpty() || value.toLower() == Blanks::trimmed(title))
                continue;
            all = sideOf(value).has_value();
            ++sides;
        }
        if (all && sides > 0)
            return column;
    }
    return -1;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Many banks outside the United States write "-63,89" or "1.234,56". A comma that is the only
// one and is followed by one or two digits at the end of the amount (or before the closing
// parenthesis of a negative one) can be no grouping mark, so it is read as the decimal point
// and the dots before it as grouping. Anything else is left to the usual reading.
QString withDecimalPoint(const QString& text)
{
    const qsizetype comma = text.lastIndexOf(u',');
    if (comma < 0 || text.indexOf(u',') != comma)
        return text;
    qsizetype end = text.size();
    if (text.endsWith(u')'))
        --end;
    const qsizetype digits = end - comma - 1;
    if (digits < 1 || digits > 2)
        return text;
    for (qsizetype i = comma + 1; i < end; ++i) {
        if (!isDigit(text.at(i)))
            return text;
    }
    QString whole = text.first(comma);
    whole.remove(u'.');
    return whole + u'.' + text.sliced(comma + 1);
}

// The cents of the usual cell of a bank export, "-12.50" or "$1036.4", read without the
// general amount reader; nothing for every other form, which that reader reads. With "$"
// left out, it is an optional minus, one to thirteen digits (too few to overflow or to reach the
// bound of an amount) and an optional point with digits, of which the first two count.
std::optional<qint64> plainAmountOf(const QString& cell)
{
    qint64 units = 0;
    int fraction = 0;
    int integerDigits = 0;
    int fractionDigits = -1; // -1 before the point
    bool negative = false;
    bool any = false;
    for (const QChar c : cell) {
        const char16_t u = c.unicode();
        if (u == u'$')
            continue;
        if (u == u'-' && !any && !negative) {
            negative = true;
        } else if (u == u'.' && fractionDigits < 0 && integerDigits > 0) {
            fractionDigits = 0;
        } else if (u >= u'0' && u <= u'9' && fractionDigits < 0) {
            if (++integerDigits > 13)
                return std::nullopt;
            units = units * 10 + (u - u'0');
        } else if (u >= u'0' && u <= u'9') {
            if (++fractionDigits <= 2)
                fraction = fraction * 10 + (u - u'0');
        } else {
            return std::nullopt;
        }
        any = true;
    }
    if (integerDigits == 0)
        return std::nullopt;
    for (; fractionDigits < 2; ++fractionDigits)
        fraction *= 10;
    const qint64 cents = units * 100 + fraction;
    return negative ? -cents : cents;
}

// The cents of an amount cell: a plain amount or a calculation, without currency signs. A plain
// amount is read in full, as far as cents go in 64 bits; only a calculation has the bound of
// calculated amounts.
std::optional<qint64> amountOf(const QString& cell)
{
    if (const std::optional<qint64> cents = plainAmountOf(cell))
        return cents;
    const QString text = Blanks::trimmed(Money::stripCurrency(cell));
    if (text.isEmpty())
        return std::nullopt;
    return Money::parse(withDecimalPoint(text));
}

// FNV-1a, 64 bits: the offset basis, then for every byte an exclusive-or and a multiplication
// by the prime, keeping the low 64 bits.
class Fnv1a {
public:
    void add(QByteArrayView bytes)
    {
        for (const char byte : bytes) {
            hash_ ^= static_cast<uchar>(byte);
            hash_ *= 0x100000001b3ull;
        }
    }
    void add(char byte) { add(QByteArrayView(&byte, 1)); }
    // The text's UTF-8 bytes; ASCII text, the usual, is hashed without converting it.
    void add(const QString& text)
    {
        const bool ascii
            = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
        if (!ascii) {
            add(QByteArrayView(text.toUtf8()));
            return;
        }
        for (const QChar c : text) {
            hash_ ^= c.unicode();
            hash_ *= 0x100000001b3ull;
        }
    }
    // The number in decimal digits, as written in text.
    void add(qint64 number)
    {
        char digits[24];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
        add(QByteArrayView(digits, written.ptr - digits));
    }
    quint64 value() const { return hash_; }

private:
    quint64 hash_ = 0xcbf29ce484222325ull;
};

// "csv-" and the hash in lowercase hexadecimal digits, in `text`.
QByteArrayView csvIdentifier(quint64 hash, char (&text)[24])
{
    std::memcpy(text, "csv-", 4);
    const auto written = std::to_chars(text + 4, std::end(text), hash, 16);
    return QByteArrayView(text, written.ptr - text);
}

QString cellText(QByteArrayView bytes)
{
    return Blanks::trimmed(QString::fromUtf8(bytes));
}

// The days of a date column. Exports are mostly sorted, so a row often repeats the day of the
// row before it, which is then not read again.
class DateCells {
public:
    explicit DateCells(const QString& format)
        : pattern_(format)
    {
    }

    std::optional<QDate> read(QByteArrayView bytes)
    {
        if (!known_ || bytes != last_) {
            known_ = true;
            last_ = bytes;
            day_ = pattern_.read(cellText(bytes));
        }
        return day_;
    }

private:
    DatePattern pattern_;
    bool known_ = false;
    QByteArrayView last_; // a span of the rows, which outlive the reading
    std::optional<QDate> day_;
};

// How many data rows the guesses look at: enough to see a file's habits, few enough to be quick
// on a large one.
constexpr qsizetype sampledRows = 60;

// The offered pattern that reads the most of the texts, the first of dateFormats() on a tie,
// and how many it reads.
struct DateFit {
    QString format;
    int count = 0;
};

DateFit bestDateFit(const QStringList& texts)
{
    DateFit best;
    if (texts.isEmpty())
        return best;
    for (const QString& format : CSVMapping::dateFormats()) {
        const DatePattern pattern(format);
        const int count = int(std::count_if(
            texts.cbegin(), texts.cend(), [&](const QString& text) { return pattern.read(text).has_value(); }));
        if (count > best.count)
            best = {format, count};
    }
    return best;
}

bool isDateCell(const QString& text)
{
    // Every offered pattern has digits and is short: most texts are told apart at once.
    constexpr qsizetype longest = 12;
    const QStringView cell = DatePattern::withoutTime(text);
    if (cell.isEmpty() || cell.size() > longest || std::none_of(cell.cbegin(), cell.cend(), isDigit))
        return false;
    return bestDateFit({text}).count > 0;
}

// An amount as banks write one, without the calculations a typed amount may be: a title or a
// text is never taken for one.
bool isAmountCell(const QString& cell)
{
    if (cell.isEmpty())
        return false;
    if (plainAmountOf(cell))
        return true;
    const QString text = Blanks::trimmed(Money::stripCurrency(cell));
    return !text.isEmpty() && Money::parsePlain(withDecimalPoint(text)).has_value();
}

// Money rather than a count or an identifier: a sign, a currency or cents.
bool looksLikeMoney(const QString& cell)
{
    if (cell.startsWith(u'-') || cell.startsWith(u'(') || cell.endsWith(u'-')
        || Money::stripCurrency(cell) != cell)
        return true;
    const qsizetype mark = std::max(cell.lastIndexOf(u'.'), cell.lastIndexOf(u','));
    return mark >= 0 && cell.size() - mark - 1 == 2 && isDigit(cell.back()) && isDigit(cell.at(mark + 1));
}

bool isDataCell(const QString& cell)
{
    return isAmountCell(cell) || isDateCell(cell);
}

// The first row titles the columns when it holds no date or amount, and either names a column
// in words a bank uses or stands above a row that does hold one ("Col A", "Col B" above data).
bool firstRowIsHeader(const CsvRows& rows)
{
    const auto holdsData = [&](qsizetype row) {
        for (qsizetype column = 0; column < rows.fieldCount(row); ++column) {
            if (isDataCell(Blanks::trimmed(rows.field(row, column))))
                return true;
        }
        return false;
    };
    if (holdsData(0))
        return false;
    return isHeader(titleKeys(rows.row(0))) || (rows.size() > 1 && holdsData(1));
}

// A check number is a short run of digits: a column of account numbers or IBANs, whatever its
// title says, is none.
bool holdsCheckNumbers(const CsvRows& rows, int column)
{
    for (qsizetype row = 1; row < std::min(rows.size(), sampledRows + 1); ++row) {
        const QString cell = Blanks::trimmed(rows.field(row, column));
        if (cell.size() > 10 || !std::all_of(cell.cbegin(), cell.cend(), isDigit))
            return false;
    }
    return true;
}

bool isEmptyColumn(const CsvRows& rows, int column)
{
    for (qsizetype row = 1; row < std::min(rows.size(), sampledRows + 1); ++row) {
        if (!Blanks::trimmed(rows.field(row, column)).isEmpty())
            return false;
    }
    return true;
}

// The trimmed cells of a column in the sampled data rows, an empty text where a row has none.
QStringList columnCells(const CsvRows& rows, qsizetype first, int column)
{
    QStringList cells;
    for (qsizetype row = first; row < std::min(rows.size(), first + sampledRows); ++row)
        cells.append(Blanks::trimmed(rows.field(row, column)));
    return cells;
}

// Whether most filled cells of the column in the sampled data rows are no amount.
bool holdsText(const CsvRows& rows, int column)
{
    const QStringList cells = columnCells(rows, 1, column);
    const auto filled = std::count_if(cells.cbegin(), cells.cend(), [](const QString& cell) { return !cell.isEmpty(); });
    const auto amounts = std::count_if(cells.cbegin(), cells.cend(), isAmountCell);
    return (filled - amounts) * 2 > filled;
}

// Whether a cell of the column in the sampled data rows reads as a date.
bool holdsDates(const CsvRows& rows, int column)
{
    const QStringList cells = columnCells(rows, 1, column);
    return std::any_of(cells.cbegin(), cells.cend(), isDateCell);
}

void guessByTitles(CSVMapping& mapping, const CsvRows& rows)
{
    const QStringList titles = titleKeys(rows.row(0));
    mapping.dateCol = find(titles,
        {"transaction date", "posting date", "posted", "buchungstag", "buchungsdatum", "date", "datum", "fecha",
            "wertstellung"});
    mapping.payeeCol = find(titles,
        {"description", "payee", "merchant", "name", "details", "desc", "libelle", "beneficiaire", "empfanger",
            "auftraggeber", "partner", "kedvezmenyezett", "megnevezes", "concepto", "transactions"});
    mapping.memoCol = find(
        titles, {"memo", "note", "reference", "verwendungszweck", "vwz", "kozlemeny"}, {mapping.payeeCol});
    // The money columns before the amount: where both sides are found, titles such as "Debit
    // Amount" and "Credit Amount" name them, not one signed amount, which would miss every line
    // of the other side. One side alone ("Payment Amount") may well be the signed amount.
    mapping.debitCreditCol = findDebitCreditColumn(rows, titles);
    mapping.debitCol
        = find(titles, {"debit", "withdrawal", "payment", "soll", "terheles", "belastung"}, {mapping.debitCreditCol});
    mapping.creditCol
        = find(titles, {"credit", "deposit", "haben", "jovairas", "gutschrift"}, {mapping.debitCreditCol});
    const bool bothSides = mapping.debitCol >= 0 && mapping.creditCol >= 0;
    mapping.amountCol = find(titles, {"amount", "betrag", "montant", "osszeg", "importe", "umsatz"},
        {bothSides ? mapping.debitCol : -1, bothSides ? mapping.creditCol : -1});
    // A column empty in every row ("Transfer Amount" beside the two sides) holds no amounts; as
    // the amount it would leave every line unreadable.
    if (mapping.amountCol >= 0 && rows.size() > 1 && isEmptyColumn(rows, mapping.amountCol))
        mapping.amountCol = -1;
    // A date column by its title that holds no date ("dispute_date", empty in every row) leaves
    // the date to a column whose cells are dates.
    if (mapping.dateCol >= 0 && rows.size() > 1 && !holdsDates(rows, mapping.dateCol)) {
        for (int column = 0; column < int(titles.size()); ++column) {
            if (column != mapping.dateCol && holdsDates(rows, column)) {
                mapping.dateCol = -1;
                break;
            }
        }
    }
    // A column of text is never an amount, whatever its title ("payments" of card and date).
    for (int* money : {&mapping.amountCol, &mapping.debitCol, &mapping.creditCol}) {
        if (*money >= 0 && holdsText(rows, *money))
            *money = -1;
    }
    QStringList checkTitles = titles;
    for (QString& title : checkTitles) {
        if (title.contains(u"iban") || title.contains(u"account") || title.contains(u"konto"))
            title.clear();
    }
    mapping.checkCol = find(checkTitles, {"check", "serial", "number"}, {mapping.dateCol, mapping.amountCol});
    if (mapping.checkCol >= 0 && !holdsCheckNumbers(rows, mapping.checkCol))
        mapping.checkCol = -1;
}


// Whether a cell of the column is written with a sign of its own.
bool anySigned(const std::vector<QStringList>& cells, int column)
{
    if (column >= int(cells.size()))
        return false;
    const QStringList& texts = cells[size_t(column)];
    return std::any_of(texts.cbegin(), texts.cend(),
        [](const QString& cell) { return cell.startsWith(u'-') || cell.startsWith(u'(') || cell.endsWith(u'-'); });
}

// The columns the titles named none for, known by their cells: the one whose cells read as dates
// is the date; one filled with amounts in every row is the amount, or two of which each row
// fills one, money out and money in; the one of the longest texts is the payee.
void guessByCells(CSVMapping& mapping, const CsvRows& rows)
{
    // Wider rows than this are no bank export; their columns are left to the user.
    constexpr qsizetype widest = 256;
    const qsizetype first = mapping.hasHeader ? 1 : 0;
    qsizetype width = 0;
    for (qsizetype row = first; row < std::min(rows.size(), first + sampledRows); ++row)
        width = std::max(width, rows.fieldCount(row));
    if (width == 0 || width > widest)
        return;
    std::vector<QStringList> cells;
    for (int column = 0; column < int(width); ++column)
        cells.push_back(columnCells(rows, first, column));
    const qsizetype sampled = cells.front().size();
    // A column whose title says what it holds (a type, a balance, a currency) is not guessed as
    // another thing.
    const QStringList titles = mapping.hasHeader ? titleKeys(rows.row(0)) : QStringList();
    const auto taken = [&](int column) {
        if (column < titles.size() && holdsHeaderWord(titles.at(column)))
            return true;
        for (const int used : {mapping.dateCol, mapping.payeeCol, mapping.memoCol, mapping.amountCol,
                 mapping.debitCol, mapping.creditCol, mapping.checkCol, mapping.debitCreditCol}) {
            if (used == column)
                return true;
        }
        return false;
    };

    if (mapping.dateCol < 0) {
        int bestCount = 0;
        for (int column = 0; column < int(width); ++column) {
            QStringList filled = cells[column];
            filled.removeAll(QString());
            const int count = taken(column) ? 0 : bestDateFit(filled).count;
            // Most rows have their date there; a stray date in a text column is no date column.
            if (count * 2 > sampled && count > bestCount) {
                mapping.dateCol = column;
                bestCount = count;
            }
        }
    }

    // A column the titles named may lie past every data row's last field: its cells are empty.
    const auto cellAt = [&](int column, qsizetype row) {
        return column >= 0 && column < int(cells.size()) ? cells[size_t(column)].at(row) : QString();
    };
    // The rows that are lines: those with a date where the date column is known.
    std::vector<bool> isLine(size_t(sampled), true);
    if (mapping.dateCol >= 0) {
        for (qsizetype row = 0; row < sampled; ++row)
            isLine[size_t(row)] = isDateCell(cellAt(mapping.dateCol, row));
    }
    const auto filledIn = [&](int column, qsizetype row) { return !cellAt(column, row).isEmpty(); };

    if (mapping.amountCol < 0 && mapping.debitCol < 0 && mapping.creditCol < 0) {
        std::vector<int> money;
        for (int column = 0; column < int(width); ++column) {
            if (taken(column))
                continue;
            const QStringList& columnText = cells[column];
            bool amounts = true;
            bool anyMoney = false;
            for (qsizetype row = 0; row < sampled && amounts; ++row) {
                const QString& cell = columnText.at(row);
                if (cell.isEmpty() || !isLine[size_t(row)])
                    continue;
                amounts = isAmountCell(cell);
                anyMoney = anyMoney || looksLikeMoney(cell);
            }
            if (amounts && anyMoney)
                money.push_back(column);
        }
        const auto fillsEveryLine = [&](int a, int b) {
            bool any = false;
            for (qsizetype row = 0; row < sampled; ++row) {
                if (!isLine[size_t(row)])
                    continue;
                any = true;
                const int count = int(filledIn(a, row)) + (b >= 0 ? int(filledIn(b, row)) : 0);
                if (count != 1)
                    return false;
            }
            return any;
        };
        const auto signedSide = [&](int column) {
            return std::any_of(cells[column].cbegin(), cells[column].cend(),
                [](const QString& cell) { return cell.startsWith(u'-') || cell.startsWith(u'('); });
        };
        // Two sides first: beside them a full column is mostly the balance.
        for (size_t i = 0; i < money.size() && mapping.debitCol < 0; ++i) {
            for (size_t j = i + 1; j < money.size() && mapping.debitCol < 0; ++j) {
                if (fillsEveryLine(money[i], money[j])) {
                    // Money out comes first, as banks mostly write it, unless only the second
                    // side is written with minus signs.
                    const bool swapped = signedSide(money[j]) && !signedSide(money[i]);
                    mapping.debitCol = swapped ? money[j] : money[i];
                    mapping.creditCol = swapped ? money[i] : money[j];
                }
            }
        }
        for (size_t i = 0; i < money.size() && mapping.debitCol < 0 && mapping.amountCol < 0; ++i) {
            if (fillsEveryLine(money[i], -1))
                mapping.amountCol = money[i];
        }
    }

    // Unsigned amounts beside a column of debit/credit words, with or without a title: the words
    // decide the sign. Full words only ("debit", "cr"), not single letters, which may well be a
    // cleared mark, and only beside amounts without signs of their own.
    if (mapping.debitCreditCol < 0 && mapping.amountCol >= 0 && !anySigned(cells, mapping.amountCol)) {
        for (int column = 0; column < int(width) && mapping.debitCreditCol < 0; ++column) {
            if (taken(column))
                continue;
            bool all = true;
            bool word = false;
            for (qsizetype row = 0; row < sampled && all; ++row) {
                const QString& cell = cells[column].at(row);
                if (cell.isEmpty() || !isLine[size_t(row)])
                    continue;
                all = sideOf(cell).has_value();
                word = word || cell.size() > 1;
            }
            if (all && word)
                mapping.debitCreditCol = column;
        }
    }

    if (mapping.payeeCol < 0) {
        qsizetype longest = 0;
        for (int column = 0; column < int(width); ++column) {
            if (taken(column))
                continue;
            qsizetype length = 0;
            bool words = false;
            for (qsizetype row = 0; row < sampled; ++row) {
                const QString& cell = cells[column].at(row);
                if (!isLine[size_t(row)] || cell.isEmpty() || isDataCell(cell) || sideOf(cell))
                    continue;
                words = words || std::any_of(cell.cbegin(), cell.cend(), [](QChar c) { return c.isLetter(); });
                length += cell.size();
            }
            if (words && length > longest) {
                mapping.payeeCol = column;
                longest = length;
            }
        }
    }
}

// The day-first twin of a month-first pattern, which reads "03/01/2025" just as well.
std::optional<QString> dayFirstTwin(const QString& format)
{
    if (format == u"MM/dd/yyyy")
        return QStringLiteral("dd/MM/yyyy");
    if (format == u"M/d/yyyy")
        return QStringLiteral("d/M/yyyy");
    return std::nullopt;
}

// The first two numbers of a date cell ("03/01/2025" gives 3 and 1); nothing for other cells.
std::optional<std::pair<int, int>> leadingNumbers(const QString& cell)
{
    const qsizetype slash = cell.indexOf(u'/');
    const qsizetype second = slash < 0 ? -1 : cell.indexOf(u'/', slash + 1);
    if (slash < 1 || second < 0)
        return std::nullopt;
    bool firstRead = false;
    bool secondRead = false;
    const int a = QStringView(cell).first(slash).toInt(&firstRead);
    const int b = QStringView(cell).sliced(slash + 1, second - slash - 1).toInt(&secondRead);
    if (!firstRead || !secondRead)
        return std::nullopt;
    return std::pair {a, b};
}

// Titles in French, German, Spanish or Hungarian: the bank writes the day first.
bool titledInADayFirstLanguage(const QStringList& titles)
{
    const char* const words[] = {"buchungstag", "buchungsdatum", "wertstellung", "betrag", "umsatz",
        "empfanger", "auftraggeber", "verwendungszweck", "libelle", "montant", "solde", "beneficiaire", "osszeg",
        "egyenleg", "kozlemeny", "megnevezes", "terheles", "jovairas", "fecha", "importe", "concepto", "datum"};
    return std::any_of(titles.cbegin(), titles.cend(), [&](const QString& title) {
        return std::any_of(std::begin(words), std::end(words),
            [&](const char* word) { return title.contains(QLatin1String(word)); });
    });
}

// The order of day and month for the whole date column, where the sampled cells read either way:
// a first number above 12 anywhere in the column makes it day first, a second one above 12 month
// first; failing both, titles in a language that writes the day first, or else the system's
// locale when it does.
QString settledDayOrder(const QString& format, const CsvRows& rows, const CSVMapping& mapping)
{
    const std::optional<QString> twin = dayFirstTwin(format);
    if (!twin)
        return format;
    for (qsizetype row = mapping.hasHeader ? 1 : 0; row < rows.size(); ++row) {
        const std::optional<std::pair<int, int>> numbers
            = leadingNumbers(Blanks::trimmed(rows.field(row, mapping.dateCol)));
        if (!numbers)
            continue;
        if (numbers->first > 12 && numbers->second <= 12)
            return *twin;
        if (numbers->second > 12 && numbers->first <= 12)
            return format;
    }
    if (mapping.hasHeader && titledInADayFirstLanguage(titleKeys(rows.row(0))))
        return *twin;
    const QLocale system = QLocale::system();
    if (system.language() != QLocale::C && system.dateFormat(QLocale::ShortFormat).startsWith(u'd'))
        return *twin;
    return format;
}

} // namespace

const QStringList& CSVMapping::dateFormats()
{
    // The dotted and month-name forms come after the others, so that a file one of those
    // fitted keeps the pattern it was given before.
    static const QStringList formats {"MM/dd/yyyy", "M/d/yyyy", "MM/dd/yy", "M/d/yy", "yyyy-MM-dd",
        "dd/MM/yyyy", "d/M/yyyy", "MM-dd-yyyy", "yyyy/MM/dd", "dd.MM.yyyy", "dd.MM.yy", "yyyy.MM.dd",
        "dd MMM yyyy", "MMM d, yyyy", "dd-MMM-yyyy", "dd-MMM-yy"};
    return formats;
}

CSVMapping CSVMapping::guess(const CsvRows& rows)
{
    CSVMapping mapping;
    if (rows.isEmpty())
        return mapping;
    mapping.hasHeader = firstRowIsHeader(rows);
    if (mapping.hasHeader)
        guessByTitles(mapping, rows);
    guessByCells(mapping, rows);
    if (mapping.dateCol >= 0) {
        QStringList dates;
        for (qsizetype row = mapping.hasHeader ? 1 : 0; row < rows.size() && dates.size() < sampledRows; ++row)
            dates.append(rows.field(row, mapping.dateCol));
        mapping.dateFormat = detectDateFormat(dates).value_or(mapping.dateFormat);
        mapping.dateFormat = settledDayOrder(mapping.dateFormat, rows, mapping);
    }
    return mapping;
}

qsizetype CSVMapping::preambleRows(const CsvRows& rows)
{
    constexpr qsizetype lookedAt = 20;
    for (qsizetype row = 0; row < std::min(rows.size(), lookedAt); ++row) {
        const QStringList fields = rows.row(row);
        if (filledWidth(fields) < 3)
            continue;
        if (row == 0)
            return 0;
        const QStringList titles = titleKeys(fields);
        const bool titled = std::count_if(titles.cbegin(), titles.cend(), holdsHeaderWord) >= 2;
        // Every bank line has an amount; a title never is one.
        const bool amounts = std::any_of(fields.cbegin(), fields.cend(),
            [](const QString& field) { return Money::parsePlain(field).has_value(); });
        return titled && !amounts ? row : 0;
    }
    return 0;
}

std::optional<QString> CSVMapping::detectDateFormat(const QStringList& texts)
{
    QStringList samples;
    for (const QString& text : texts) {
        const QString trimmed = Blanks::trimmed(text);
        if (trimmed.isEmpty())
            continue;
        samples.append(trimmed);
        if (samples.size() == sampledRows)
            break;
    }
    const DateFit fit = bestDateFit(samples);
    if (fit.count == 0)
        return std::nullopt;
    return fit.format;
}

CSVMapping::Reading CSVMapping::transactions(const CsvRows& rows, WorkProgress* progress) const
{
    Reading reading;
    DateCells dates(dateFormat);
    ImportedTxns& txns = reading.txns;
    DayTexts days;
    RepeatedTexts<quint32> texts;
    const auto place = [&](QByteArrayView bytes) {
        return texts.text(bytes, [&](QByteArrayView cell) { return txns.addText(cellText(cell)); });
    };
    // Rows seen so far, by the hash of what identifies them; the hash stands for the text, so
    // that a large file is not held a second time.
    QHash<quint64, int> occurrences;
    const qsizetype first = hasHeader ? 1 : 0;
    txns.reserve(qMax<qsizetype>(0, rows.size() - first));
    occurrences.reserve(qMax<qsizetype>(0, rows.size() - first));
    for (qsizetype row = first; row < rows.size(); ++row) {
        if (progress)
            progress->reach(row, rows.size());
        const auto bytes = [&](int column) { return rows.fieldBytes(row, column); };
        const auto amount = [&](int column) { return amountOf(cellText(bytes(column))); };
        const std::optional<QDate> date = dates.read(bytes(dateCol));
        std::optional<qint64> cents;
        if (date && amountCol >= 0) {
            cents = amount(amountCol);
            if (cents && debitCreditCol >= 0)
                cents = withSide(*cents, cellText(bytes(debitCreditCol)));
        } else if (date) {
            const std::optional<qint64> in = amount(creditCol);
            const std::optional<qint64> out = amount(debitCol);
            // The sides' own signs are ignored: banks write money out either way.
            if (in || out)
                cents = std::llabs(in.value_or(0)) - std::llabs(out.value_or(0));
        }
        if (!cents) {
            ++reading.skipped;
            continue;
        }
        if (flipSign)
            cents = -*cents;

        ImportedTxns::Line line;
        line.date = days.place(*date, txns);
        line.cents = *cents;
        line.payee = place(bytes(payeeCol));
        line.memo = place(bytes(memoCol));
        line.checkNo = place(bytes(checkCol));

        Fnv1a identity;
        identity.add(txns.text(line.date));
        identity.add('|');
        identity.add(line.cents);
        identity.add('|');
        identity.add(txns.text(line.payee));
        identity.add('|');
        identity.add(txns.text(line.memo));
        const int occurrence = ++occurrences[identity.value()];
        identity.add('|');
        identity.add(qint64(occurrence));
        char fitID[24];

        // Only the empty text has the place 0.
        if (line.payee == 0)
            std::swap(line.payee, line.memo);
        txns.append(line, csvIdentifier(identity.value(), fitID));
    }
    return reading;
}

QByteArray CSVMapping::toJson() const
{
    const QJsonObject object {
        {"hasHeader", hasHeader},
        {"dateCol", dateCol},
        {"payeeCol", payeeCol},
        {"memoCol", memoCol},
        {"amountCol", amountCol},
        {"debitCol", debitCol},
        {"creditCol", creditCol},
        {"checkCol", checkCol},
        {"dateFormat", dateFormat},
        {"flipSign", flipSign},
        {"debitCreditCol", debitCreditCol},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<CSVMapping> CSVMapping::fromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    bool complete = true;
    const auto flag = [&](const char* key) {
        const QJsonValue value = object.value(QLatin1String(key));
        complete = complete && value.isBool();
        return value.toBool();
    };
    const auto column = [&](const char* key) {
        const QJsonValue value = object.value(QLatin1String(key));
        const double number = value.toDouble();
        const bool whole = value.isDouble() && std::trunc(number) == number && std::fabs(number) <= 1e9;
        complete = complete && whole;
        return whole ? int(number) : -1;
    };
    CSVMapping mapping;
    mapping.hasHeader = flag("hasHeader");
    mapping.dateCol = column("dateCol");
    mapping.payeeCol = column("payeeCol");
    mapping.memoCol = column("memoCol");
    mapping.amountCol = column("amountCol");
    mapping.debitCol = column("debitCol");
    mapping.creditCol = column("creditCol");
    mapping.checkCol = column("checkCol");
    const QJsonValue format = object.value(QLatin1String("dateFormat"));
    complete = complete && format.isString();
    mapping.dateFormat = format.toString();
    mapping.flipSign = flag("flipSign");
    if (object.contains(QLatin1String("debitCreditCol")))
        mapping.debitCreditCol = column("debitCreditCol");
    if (!complete)
        return std::nullopt;
    return mapping;
}

} // namespace vesmor
