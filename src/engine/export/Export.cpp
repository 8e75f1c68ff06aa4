#include "export/Export.h"

#include "core/AccountKind.h"
#include "core/DateUtil.h"
#include "core/Utf8Text.h"
#include "database/Database.h"
#include "database/RangedFold.h"
#include "document/FileClone.h"
#include "document/WaitedWork.h"
#include "export/OrderedParts.h"
#include "files/AtomicFile.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

#include <QCollator>
#include <QDate>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>

namespace vesmor {

namespace {

void writeQifFrom(Database& db, const QList<Account>& bookAccounts, const ExportSink& put);
void writeQifFromClone(const QString& clone, const QList<Account>& bookAccounts, const ExportSink& put);
void writeCsvFrom(Database& db, const QList<Account>& bookAccounts, const ExportSink& put);
void writeCsvFromClone(const QString& clone, const QList<Account>& bookAccounts, const ExportSink& put);

// The CSV's transactions in the order of its rows, with their accounts' names; `dates` limits
// them ("" for all).
QString csvTransactionsQuery(const QString& dates)
{
    return QStringLiteral(
               "SELECT t.id, t.date, a.name, t.check_no, t.payee, t.category, t.tag, t.transfer_account, "
               "t.amount_cents, t.memo, t.cleared, t.split_count FROM transactions t JOIN accounts a ON "
               "a.id = t.account_id WHERE 1 ")
        + dates + QStringLiteral(" ORDER BY t.date, t.id");
}

// The split lines of every split transaction the CSV visits, in the order it visits them (by
// date, then id), so that one pass over both reads each line once. The same transactions as the
// CSV's own query: a line of one it never visits would stop the walk.
QString csvSplitsQuery(const QString& dates)
{
    return QStringLiteral(
               "SELECT s.txn_id, s.category, s.tag, s.transfer_account, s.memo, s.amount_cents FROM splits s "
               "JOIN transactions t ON t.id = s.txn_id JOIN accounts a ON a.id = t.account_id "
               "WHERE t.split_count != 0 ")
        + dates + QStringLiteral(" ORDER BY t.date, t.id, s.id");
}

// The transactions of one span of days, bound as its first and last bound.
const QString kDateSpan = QStringLiteral("AND t.date >= ? AND t.date < ?");
const QString kCsvHeader
    = QStringLiteral("Date,Account,Check #,Payee,Category,Tags,Transfer,Payment,Deposit,Memo,Status,Split\n");

struct ExportSplit {
    QString category;
    QString tag;
    QString transfer;
    QString memo;
    qint64 amountCents = 0;
};

// Unsigned magnitude, so that even the smallest 64-bit amount is written without overflow.
quint64 magnitudeOf(qint64 cents)
{
    return cents < 0 ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
}

QString unsignedAmount(quint64 magnitude)
{
    return QString::number(magnitude / 100) + QLatin1Char('.')
        + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// "-45.10", "0.05", "1234.56": no grouping, two fraction digits.
QString qifAmount(qint64 cents)
{
    return (cents < 0 ? QStringLiteral("-") : QString()) + unsignedAmount(magnitudeOf(cents));
}

QString qifType(AccountKind kind)
{
    switch (kind) {
    case AccountKind::checking:
    case AccountKind::cash:
    case AccountKind::savings:
    case AccountKind::moneyMarket:
        return QStringLiteral("Bank");
    case AccountKind::creditCard:
    case AccountKind::lineOfCredit:
        return QStringLiteral("CCard");
    case AccountKind::asset:
        return QStringLiteral("Oth A");
    default:
        break;
    }
    return AccountKinds::isValuation(kind) ? QStringLiteral("Port") : QStringLiteral("Oth L");
}

// "03/05/2025" for "2025-03-05"; any other text unchanged.
QString qifDate(const QString& date)
{
    const QStringList pieces = date.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return date;
    return pieces[1] + QLatin1Char('/') + pieces[2] + QLatin1Char('/') + pieces[0];
}

// A QIF field is one line: a line break inside a text would start a new field. Every character
// the reader takes for a line break becomes a space (line feed, vertical tab, form feed, carriage
// return, next line, line and paragraph separator), so that an export always reads back.
QString cleaned(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029)
            c = QLatin1Char(' ');
    }
    return text;
}

// Export text gathered in a piece of bounded size and handed on as UTF-8 whenever the piece is
// full: a whole book's text in one string would be grown (and copied) again and again, and then
// held a second time as UTF-8.
class TextOut {
public:
    explicit TextOut(const ExportSink& put)
        : put_(put)
    {
        text_.reserve(pieceSize + 4096);
    }
    ~TextOut() = default;
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    TextOut& operator+=(const QString& text)
    {
        text_ += text;
        return *this;
    }
    TextOut& operator+=(QChar c)
    {
        text_ += c;
        return *this;
    }
    TextOut& operator+=(QLatin1StringView text)
    {
        text_ += text;
        return *this;
    }

    // Hands on what has gathered once a line is complete and the piece is full.
    void lineDone()
    {
        if (text_.size() >= pieceSize)
            flush();
    }

    void flush()
    {
        if (text_.isEmpty())
            return;
        utf8_ = text_.toUtf8();
        put_(utf8_.constData(), utf8_.size());
        text_.resize(0); // keeps the capacity for the next piece
    }

private:
    static constexpr qsizetype pieceSize = qsizetype(1) << 19;
    const ExportSink& put_;
    QString text_;
    QByteArray utf8_;
};

Database& openDatabase(const AppStore& store)
{
    Database* db = store.db();
    if (!db)
        throw Database::Error(QStringLiteral("No data to export."));
    return *db;
}

// Walks the split lines of a split query alongside the transactions they belong to.
class SplitCursor {
public:
    SplitCursor(Database::Statement& splits, const QList<DbValue>& args)
        : splits_(splits)
    {
        splits_.bind(args);
        more_ = splits_.step();
    }

    // The lines of transaction `txnID`, which must be the next split transaction visited.
    QList<ExportSplit> linesOf(qint64 txnID)
    {
        QList<ExportSplit> lines;
        while (more_ && splits_.int64(0) == txnID) {
            lines.append(ExportSplit {
                splits_.text(1), splits_.text(2), splits_.text(3), splits_.text(4), splits_.int64(5)});
            more_ = splits_.step();
        }
        return lines;
    }

private:
    Database::Statement& splits_;
    bool more_ = false;
};

// QIF text as UTF-8, gathered in a piece of bounded size and handed on whenever the piece is
// full. The texts of the transactions go in as the file's own UTF-8 bytes: decoding each into a
// QString and the whole text back into UTF-8 cost more than reading them from the file.
class QifOut {
public:
    explicit QifOut(const ExportSink& put)
        : put_(put)
    {
        bytes_.reserve(pieceSize + 4096);
    }
    ~QifOut() = default;
    QifOut(const QifOut&) = delete;
    QifOut& operator=(const QifOut&) = delete;

    void line(const QString& text)
    {
        append(QByteArrayView(text.toUtf8()));
        lineDone();
    }
    void endRecord()
    {
        bytes_ += '^';
        lineDone();
    }
    void field(char code, const QString& value)
    {
        bytes_ += code;
        line(value);
    }
    // A text read from the file, every line break in it a space when it must stay on one line.
    void textField(char code, QByteArrayView text, bool oneLine)
    {
        bytes_ += code;
        appendText(text, oneLine);
        lineDone();
    }
    void amountField(char code, qint64 cents);
    void dateField(char code, QByteArrayView date);
    void categoryField(char code, QByteArrayView category, QByteArrayView tag, QByteArrayView transfer);

    void flush()
    {
        if (bytes_.empty())
            return;
        put_(bytes_.data(), qsizetype(bytes_.size()));
        bytes_.clear(); // keeps the capacity for the next piece
    }

private:
    void append(QByteArrayView bytes) { bytes_.append(bytes.data(), size_t(bytes.size())); }
    void appendText(QByteArrayView text, bool oneLine);
    // Ends a line, and hands on what has gathered once the piece is full.
    void lineDone()
    {
        bytes_ += '\n';
        if (bytes_.size() >= pieceSize)
            flush();
    }

    static constexpr size_t pieceSize = size_t(1) << 18;
    const ExportSink& put_;
    std::string bytes_;
};

// True when `text` is well-formed UTF-8 (no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing past U+10FFFF): exactly then a QString made of it gives the same
// bytes back.
bool wellFormedUtf8(QByteArrayView text)
{
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = at + text.size();
    const auto within = [&](qsizetype offset, unsigned char low, unsigned char high) {
        return end - at > offset && at[offset] >= low && at[offset] <= high;
    };
    while (at < end) {
        const unsigned char lead = *at;
        int length = 0;
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = within(1, 0x80, 0xBF) ? 2 : 0;
        else if (lead == 0xE0)
            length = within(1, 0xA0, 0xBF) ? 3 : 0;
        else if (lead == 0xED)
            length = within(1, 0x80, 0x9F) ? 3 : 0;
        else if (lead >= 0xE1 && lead <= 0xEF)
            length = within(1, 0x80, 0xBF) ? 3 : 0;
        else if (lead == 0xF0)
            length = within(1, 0x90, 0xBF) ? 4 : 0;
        else if (lead == 0xF4)
            length = within(1, 0x80, 0x8F) ? 4 : 0;
        else if (lead >= 0xF1 && lead <= 0xF3)
            length = within(1, 0x80, 0xBF) ? 4 : 0;
        if (length == 0)
            return false;
        for (int i = 2; i < length; ++i) {
            if (!within(i, 0x80, 0xBF))
                return false;
        }
        at += length;
    }
    return true;
}

// The byte count of the line break at `at` (see `cleaned`), 0 for anything else. In well-formed
// UTF-8 a lead byte is never part of another character, so a match is always a whole character.
qsizetype lineBreakAt(const unsigned char* at, const unsigned char* end)
{
    if (*at >= 0x0A && *at <= 0x0D)
        return 1;
    if (*at == 0xC2 && end - at >= 2 && at[1] == 0x85)
        return 2;
    if (*at == 0xE2 && end - at >= 3 && at[1] == 0x80 && (at[2] == 0xA8 || at[2] == 0xA9))
        return 3;
    return 0;
}

void QifOut::appendText(QByteArrayView text, bool oneLine)
{
    // Bytes that are not well-formed UTF-8 take the way every text took through a QString: each
    // stray byte becomes U+FFFD there.
    if (!wellFormedUtf8(text)) {
        const QString decoded = decodeUtf8(text);
        append(QByteArrayView((oneLine ? cleaned(decoded) : decoded).toUtf8()));
        return;
    }
    if (!oneLine) {
        append(text);
        return;
    }
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    const auto* run = begin;
    for (const auto* at = begin; at < end;) {
        const qsizetype breakSize = *at < 0x0A || (*at > 0x0D && *at < 0xC2) ? 0 : lineBreakAt(at, end);
        if (breakSize == 0) {
            ++at;
            continue;
        }
        bytes_.append(reinterpret_cast<const char*>(run), size_t(at - run));
        bytes_ += ' ';
        at += breakSize;
        run = at;
    }
    bytes_.append(reinterpret_cast<const char*>(run), size_t(end - run));
}

// As qifAmount.
void QifOut::amountField(char code, qint64 cents)
{
    const quint64 magnitude = magnitudeOf(cents);
    char text[32];
    char* at = text;
    *at++ = code;
    if (cents < 0)
        *at++ = '-';
    at = std::to_chars(at, text + sizeof text, magnitude / 100).ptr;
    *at++ = '.';
    *at++ = char('0' + magnitude % 100 / 10);
    *at++ = char('0' + magnitude % 10);
    append(QByteArrayView(text, at - text));
    lineDone();
}

// As qifDate: "03/05/2025" for "2025-03-05", the three pieces between dashes (none of them
// empty) the other way round; any other text unchanged.
void QifOut::dateField(char code, QByteArrayView date)
{
    if (!wellFormedUtf8(date)) {
        field(code, qifDate(decodeUtf8(date)));
        return;
    }
    QByteArrayView pieces[3];
    int count = 0;
    for (qsizetype at = 0; at < date.size() && count <= 3;) {
        if (date[at] == '-') {
            ++at;
            continue;
        }
        const qsizetype dash = date.indexOf('-', at);
        const qsizetype end = dash < 0 ? date.size() : dash;
        if (count < 3)
            pieces[count] = date.sliced(at, end - at);
        ++count;
        at = end;
    }
    bytes_ += code;
    if (count != 3) {
        append(date);
    } else {
        append(pieces[1]);
        bytes_ += '/';
        append(pieces[2]);
        bytes_ += '/';
        append(pieces[0]);
    }
    lineDone();
}

// "Food:Groceries/weekly", "[Savings]/rent": the transfer in brackets in place of the category,
// the tag after a slash; on one line.
void QifOut::categoryField(char code, QByteArrayView category, QByteArrayView tag, QByteArrayView transfer)
{
    bytes_ += code;
    if (transfer.isEmpty()) {
        appendText(category, true);
    } else {
        bytes_ += '[';
        appendText(transfer, true);
        bytes_ += ']';
    }
    if (!tag.isEmpty()) {
        bytes_ += '/';
        appendText(tag, true);
    }
    lineDone();
}

void writeAccountLines(const Account& account, QifOut& qif)
{
    qif.field('N', cleaned(account.name));
    qif.field('B', qifAmount(account.balanceCents));
    qif.field('T', qifType(account.kind));
    qif.endRecord();
}

QList<Account> accountsInNameOrder(QList<Account> accounts)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(accounts.begin(), accounts.end(),
        [&collator](const Account& a, const Account& b) { return collator.compare(a.name, b.name) < 0; });
    return accounts;
}

// Investing accounts are listed with their value but have no register other programs can take.
QList<Account> accountsWithRegisters(const QList<Account>& accounts)
{
    QList<Account> registers;
    for (const Account& account : accounts) {
        if (!AccountKinds::isValuation(account.kind))
            registers.append(account);
    }
    return registers;
}

void writeCategories(Database& db, QifOut& qif)
{
    qif.line(QStringLiteral("!Type:Cat"));
    Database::Statement categories = db.prepare(
        QStringLiteral("SELECT name, description, is_income, is_tax FROM categories ORDER BY name"));
    categories.bind({});
    while (categories.step()) {
        qif.field('N', cleaned(categories.text(0)));
        const QString description = categories.text(1);
        if (!description.isEmpty())
            qif.field('D', cleaned(description));
        qif.line(categories.int64(2) == 1 ? QStringLiteral("I") : QStringLiteral("E"));
        if (categories.int64(3) == 1)
            qif.line(QStringLiteral("T"));
        qif.endRecord();
    }
}

// What comes before the registers: every account with its balance, then the categories.
void writeQifHeader(Database& db, const QList<Account>& accounts, QifOut& qif)
{
    qif.line(QStringLiteral("!Option:AutoSwitch"));
    qif.line(QStringLiteral("!Account"));
    for (const Account& account : accounts)
        writeAccountLines(account, qif);
    qif.line(QStringLiteral("!Clear:AutoSwitch"));
    writeCategories(db, qif);
}

// The registers of accounts, one after another, through statements prepared once per connection.
class QifRegisters {
public:
    explicit QifRegisters(Database& db)
        : txns_(db.prepare(QStringLiteral(
            "SELECT id, date, check_no, payee, memo, amount_cents, cleared, category, tag, "
            "transfer_account, split_count FROM transactions WHERE account_id = ? ORDER BY date, id")))
        // Each split transaction's lines by one look-up in the index of their transaction: walking
        // all the account's lines alongside its transactions read every transaction row twice.
        , splits_(db.prepare(QStringLiteral("SELECT category, tag, transfer_account, memo, amount_cents "
                                            "FROM splits WHERE txn_id = ? ORDER BY id")))
    {
    }

    void write(const Account& account, QifOut& qif)
    {
        qif.line(QStringLiteral("!Account"));
        writeAccountLines(account, qif);
        qif.line(QStringLiteral("!Type:") + qifType(account.kind));
        txns_.bind({account.id});
        const Database::Row row = txns_.row();
        while (txns_.step())
            writeTransaction(row, qif);
    }

private:
    void writeTransaction(const Database::Row& txn, QifOut& qif)
    {
        qif.dateField('D', txn.bytes(1));
        qif.textField('P', txn.bytes(3), true);
        qif.textField('M', txn.bytes(4), true);
        qif.amountField('T', txn.int64(5));
        if (const QByteArrayView cleared = txn.bytes(6); !cleared.isEmpty())
            qif.textField('C', cleared, false);
        if (const QByteArrayView check = txn.bytes(2); !check.isEmpty())
            qif.textField('N', check, true);
        if (txn.int64(10) == 0) {
            if (!txn.bytes(7).isEmpty() || !txn.bytes(8).isEmpty() || !txn.bytes(9).isEmpty())
                qif.categoryField('L', txn.bytes(7), txn.bytes(8), txn.bytes(9));
        } else {
            splits_.bind({txn.int64(0)});
            const Database::Row line = splits_.row();
            while (splits_.step()) {
                qif.categoryField('S', line.bytes(0), line.bytes(1), line.bytes(2));
                qif.textField('E', line.bytes(3), true);
                qif.amountField('$', line.int64(4));
            }
        }
        qif.endRecord();
    }

    Database::Statement txns_;
    Database::Statement splits_;
};

// Quoted when a comma, a double quote or a line break would otherwise end the field early; a
// carriage return counts as a line break, since spreadsheets start a new row at it.
QString csvField(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"'))
        && !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    return QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

// A text a spreadsheet would run as a formula (=, +, -, @) or that begins with a tab or a carriage
// return gets a leading apostrophe, which spreadsheets take as "this is text". Only texts the
// user typed or imported; amounts, dates and our own words are never changed.
QString spreadsheetSafe(const QString& value)
{
    if (value.isEmpty())
        return value;
    switch (value.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return QLatin1Char('\'') + value;
    default:
        return value;
    }
}

QString csvStatus(const QString& cleared)
{
    if (cleared == QLatin1String("X"))
        return QStringLiteral("Reconciled");
    if (cleared == QLatin1String("*"))
        return QStringLiteral("Cleared");
    return {};
}

QString csvPayment(qint64 cents)
{
    return cents < 0 ? unsignedAmount(magnitudeOf(cents)) : QString();
}

QString csvDeposit(qint64 cents)
{
    return cents > 0 ? qifAmount(cents) : QString();
}

void csvRow(TextOut& out, const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += csvField(fields[i]);
    }
    out += QLatin1Char('\n');
    out.lineDone();
}

struct ExportFormat {
    QString panelTitle;
    QString namePrefix;
    QString extension;
    QString label;
    // On the connection itself, the only one that sees its latest changes.
    void (*write)(Database&, const QList<Account>&, const ExportSink&);
    // From a byte copy of the file that nothing else reads or writes.
    void (*writeFromClone)(const QString&, const QList<Account>&, const ExportSink&);
};

void exportWithPanel(AppStore& store, const ExportFormat& format)
{
    UserPrompts::FilePanel panel;
    panel.title = format.panelTitle;
    panel.proposedName = format.namePrefix + DateUtil::todayISO() + format.extension;
    const std::optional<UserPrompts::SaveChoice> choice = store.prompts().chooseSaveLocation(panel);
    if (!choice)
        return;
    store.attempt([&] {
        Database& db = openDatabase(store);
        const QString target = choice->path;
        const auto write
            = [target, dataFile = store.dataPath()](const std::function<void(const ExportSink&)>& text) {
                  AtomicFile::write(
                      target, [&](const AtomicFile::Sink& put) { text(put); }, dataFile);
              };
        const QList<Account> accounts = store.accounts();
        // A big book takes seconds: the text is written off the window's thread from a copy of the
        // file, which the window may go on changing meanwhile.
        const std::optional<QString> file = db.fileForCopies();
        if (!file) {
            write([&](const ExportSink& put) { format.write(db, accounts, put); });
        } else {
            runWaitedWork(store, QStringLiteral("Exporting to %1…").arg(QFileInfo(target).fileName()),
                [&write, &format, &accounts, file = *file] {
                    const FileClone clone(file);
                    write([&](const ExportSink& put) { format.writeFromClone(clone.path(), accounts, put); });
                });
        }
        store.setStatusMessage(
            QStringLiteral("Exported %1 to %2.").arg(format.label, QFileInfo(target).fileName()));
    });
}

QString textOf(void (*write)(const AppStore&, const ExportSink&), const AppStore& store)
{
    QByteArray utf8;
    write(store, [&utf8](const char* data, qsizetype size) { utf8.append(data, size); });
    return QString::fromUtf8(utf8);
}

} // namespace

QString qifText(const AppStore& store)
{
    return textOf(&writeQif, store);
}

QString csvText(const AppStore& store)
{
    return textOf(&writeCsv, store);
}

void writeQif(const AppStore& store, const ExportSink& put)
{
    writeQifFrom(openDatabase(store), store.accounts(), put);
}

void writeCsv(const AppStore& store, const ExportSink& put)
{
    writeCsvFrom(openDatabase(store), store.accounts(), put);
}

namespace {

void writeQifFrom(Database& db, const QList<Account>& bookAccounts, const ExportSink& put)
{
    // One read of the file for the whole export, instead of a lock taken for every statement.
    const Database::Transaction reading(db);
    QifOut qif(put);
    const QList<Account> accounts = accountsInNameOrder(bookAccounts);
    writeQifHeader(db, accounts, qif);
    QifRegisters registers(db);
    for (const Account& account : accountsWithRegisters(accounts))
        registers.write(account, qif);
    qif.flush();
}

Database& readOnly(Database& db)
{
    db.exec(QStringLiteral("PRAGMA query_only = ON;"));
    return db;
}

// A connection of one export thread to the clone, inside one read from start to end, with the
// statements that make its parts.
template<class Rows>
struct CloneReader {
    explicit CloneReader(const QString& clone)
        : db(clone)
        , reading(readOnly(db))
        , rows(db)
    {
    }
    Database db;
    const Database::Transaction reading;
    Rows rows;
};

// A few threads: more would only wait for the file and for each other.
int exportThreads()
{
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

// The registers are independent of each other and most of the time goes to reading them from the
// file: each is made on one of a few threads with a connection of its own, and they are written
// in order as they come. Part 0 is the header, part i the register of the i-th account that has
// one. The same text as writeQifFrom, byte for byte.
void writeQifFromClone(const QString& clone, const QList<Account>& bookAccounts, const ExportSink& put)
{
    const QList<Account> accounts = accountsInNameOrder(bookAccounts);
    const QList<Account> registers = accountsWithRegisters(accounts);
    const auto start = [&]() -> PartWriter {
        auto reader = std::make_shared<CloneReader<QifRegisters>>(clone);
        return [reader, &accounts, &registers](int part, const ExportSink& hand) {
            QifOut qif(hand);
            if (part == 0)
                writeQifHeader(reader->db, accounts, qif);
            else
                reader->rows.write(registers.at(part - 1), qif);
            qif.flush();
        };
    };
    writePartsInOrder(int(registers.size()) + 1, exportThreads(), start, put);
}

// The CSV's rows, of every transaction or of one span of days at a time, through statements
// prepared once per connection.
class CsvRows {
public:
    explicit CsvRows(Database& db, bool bySpan = true)
        : txns_(db.prepare(csvTransactionsQuery(bySpan ? kDateSpan : QString())))
        , splits_(db.prepare(csvSplitsQuery(bySpan ? kDateSpan : QString())))
    {
    }

    // `span`: the span's two bounds, or nothing for every transaction.
    void write(const QList<DbValue>& span, TextOut& out)
    {
        SplitCursor lines(splits_, span);
        txns_.bind(span);
        while (txns_.step())
            writeTransaction(lines, out);
    }

private:
    struct Row {
        qint64 id;
        QString date, account, check, payee, category, tag, transfer;
        qint64 amountCents;
        QString memo, cleared;
        qint64 splitCount;
    };

    void writeTransaction(SplitCursor& lines, TextOut& out)
    {
        const Row row {txns_.int64(0), txns_.text(1), txns_.text(2), txns_.text(3), txns_.text(4), txns_.text(5),
            txns_.text(6), txns_.text(7), txns_.int64(8), txns_.text(9), txns_.text(10), txns_.int64(11)};
        const QString status = csvStatus(row.cleared);
        if (row.splitCount == 0) {
            csvRow(out,
                {row.date, spreadsheetSafe(row.account), spreadsheetSafe(row.check),
                    spreadsheetSafe(row.payee), spreadsheetSafe(row.category), spreadsheetSafe(row.tag),
                    spreadsheetSafe(row.transfer), csvPayment(row.amountCents), csvDeposit(row.amountCents),
                    spreadsheetSafe(row.memo), status, QStringLiteral("N")});
            return;
        }
        for (const ExportSplit& split : lines.linesOf(row.id)) {
            csvRow(out,
                {row.date, spreadsheetSafe(row.account), spreadsheetSafe(row.check),
                    spreadsheetSafe(row.payee), spreadsheetSafe(split.category), spreadsheetSafe(split.tag),
                    spreadsheetSafe(split.transfer), csvPayment(split.amountCents),
                    csvDeposit(split.amountCents),
                    spreadsheetSafe(split.memo.isEmpty() ? row.memo : split.memo), status,
                    QStringLiteral("Y")});
        }
    }

    Database::Statement txns_;
    Database::Statement splits_;
};

void writeCsvFrom(Database& db, const QList<Account>&, const ExportSink& put)
{
    // One read of the file for the whole export, instead of a lock taken for every statement.
    const Database::Transaction reading(db);
    TextOut out(put);
    out += kCsvHeader;
    CsvRows rows(db, false);
    rows.write({}, out);
    out.flush();
}

// Spans of days that together take every transaction of the file, in order, for the CSV's rows
// made side by side; nothing when its dates are not all texts of days (a file another program
// wrote), whose order only one pass over all of them keeps.
QList<DbValue> csvDaySpans(const QString& clone)
{
    Database db(clone);
    struct Dates {
        QString first, last;
        bool allTexts = false;
    };
    const QList<Dates> dates = db.query(
        QStringLiteral("SELECT MIN(date), MAX(date), typeof(MIN(date)) = 'text' AND typeof(MAX(date)) = 'text' "
                       "AND NOT EXISTS (SELECT 1 FROM transactions WHERE date IS NULL) FROM transactions"),
        {}, [](const Database::Row& row) { return Dates {row.text(0), row.text(1), row.int64(2) == 1}; });
    if (dates.isEmpty() || !dates.first().allTexts)
        return {};
    const QDate first = QDate::fromString(dates.first().first, Qt::ISODate);
    const QDate last = QDate::fromString(dates.first().last, Qt::ISODate);
    if (!first.isValid() || !last.isValid())
        return {};
    // Enough spans that a few threads share the work evenly however the days are spread.
    constexpr qint64 spans = 48;
    const int daysPerSpan = int(std::max<qint64>(1, (first.daysTo(last) + spans) / spans));
    return dayRangeBounds(dates.first().first, dates.first().last, daysPerSpan);
}

void writeCsvFromClone(const QString& clone, const QList<Account>& bookAccounts, const ExportSink& put)
{
    const QList<DbValue> bounds = csvDaySpans(clone);
    if (bounds.size() < 3) {
        Database copy(clone);
        writeCsvFrom(copy, bookAccounts, put);
        return;
    }
    // Part 0 is the header, part i the rows of the i-th span of days.
    const auto start = [&clone, &bounds]() -> PartWriter {
        auto reader = std::make_shared<CloneReader<CsvRows>>(clone);
        return [reader, &bounds](int part, const ExportSink& hand) {
            TextOut out(hand);
            if (part == 0)
                out += kCsvHeader;
            else
                reader->rows.write({bounds.at(part - 1), bounds.at(part)}, out);
            out.flush();
        };
    };
    writePartsInOrder(int(bounds.size()), exportThreads(), start, put);
}

} // namespace

void exportQIFWithPanel(AppStore& store)
{
    exportWithPanel(store,
        {QStringLiteral("Export to QIF"), QStringLiteral("Vesmor Export "), QStringLiteral(".qif"),
            QStringLiteral("QIF"), &writeQifFrom, &writeQifFromClone});
}

void exportCSVWithPanel(AppStore& store)
{
    exportWithPanel(store,
        {QStringLiteral("Export All Transactions to CSV"), QStringLiteral("Vesmor Transactions "),
            QStringLiteral(".csv"), QStringLiteral("CSV"), &writeCsvFrom, &writeCsvFromClone});
}

} // namespace vesmor
