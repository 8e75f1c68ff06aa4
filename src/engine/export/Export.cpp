#include "export/Export.h"

#include "core/AccountKind.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "document/FileClone.h"
#include "document/WaitedWork.h"
#include "files/AtomicFile.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>

namespace vesmor {

namespace {

void writeQifFrom(Database& db, const QList<Account>& bookAccounts, const ExportSink& put);
void writeCsvFrom(Database& db, const QList<Account>& bookAccounts, const ExportSink& put);

// The split lines of every split transaction the export visits, in the order it visits them
// (by date, then id), so that one pass over both reads each line once: a query per transaction
// would cost a statement and a lock for each.
const QString kSplitColumns = QStringLiteral(
    "SELECT s.txn_id, s.category, s.tag, s.transfer_account, s.memo, s.amount_cents FROM splits s "
    "JOIN transactions t ON t.id = s.txn_id ");
const QString kAccountSplitsQuery = kSplitColumns
    + QStringLiteral("WHERE t.split_count != 0 AND t.account_id = ? ORDER BY t.date, t.id, s.id");
// The same transactions as the CSV's own query: a line of one it never visits would stop the walk.
const QString kAllSplitsQuery = kSplitColumns
    + QStringLiteral("JOIN accounts a ON a.id = t.account_id WHERE t.split_count != 0 "
                     "ORDER BY t.date, t.id, s.id");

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

QString qifCategory(const QString& category, const QString& tag, const QString& transfer)
{
    QString text = transfer.isEmpty() ? category : QLatin1Char('[') + transfer + QLatin1Char(']');
    if (!tag.isEmpty())
        text += QLatin1Char('/') + tag;
    return text;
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

class QifWriter {
public:
    explicit QifWriter(TextOut& out)
        : text_(out)
    {
    }

    void line(const QString& text)
    {
        text_ += text;
        text_ += QLatin1Char('\n');
        text_.lineDone();
    }
    void field(QChar code, const QString& value) { line(code + value); }

    void account(const Account& account)
    {
        field(u'N', cleaned(account.name));
        field(u'B', qifAmount(account.balanceCents));
        field(u'T', qifType(account.kind));
        line(QStringLiteral("^"));
    }

private:
    TextOut& text_;
};

QList<Account> accountsInNameOrder(QList<Account> accounts)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(accounts.begin(), accounts.end(),
        [&collator](const Account& a, const Account& b) { return collator.compare(a.name, b.name) < 0; });
    return accounts;
}

void writeCategories(Database& db, QifWriter& qif)
{
    qif.line(QStringLiteral("!Type:Cat"));
    Database::Statement categories = db.prepare(
        QStringLiteral("SELECT name, description, is_income, is_tax FROM categories ORDER BY name"));
    categories.bind({});
    while (categories.step()) {
        qif.field(u'N', cleaned(categories.text(0)));
        const QString description = categories.text(1);
        if (!description.isEmpty())
            qif.field(u'D', cleaned(description));
        qif.line(categories.int64(2) == 1 ? QStringLiteral("I") : QStringLiteral("E"));
        if (categories.int64(3) == 1)
            qif.line(QStringLiteral("T"));
        qif.line(QStringLiteral("^"));
    }
}

void writeTransactions(
    Database::Statement& txns, Database::Statement& splits, qint64 accountID, QifWriter& qif)
{
    txns.bind({accountID});
    SplitCursor lines(splits, {accountID});
    while (txns.step()) {
        qif.field(u'D', qifDate(txns.text(1)));
        qif.field(u'P', cleaned(txns.text(3)));
        qif.field(u'M', cleaned(txns.text(4)));
        qif.field(u'T', qifAmount(txns.int64(5)));
        const QString cleared = txns.text(6);
        if (!cleared.isEmpty())
            qif.field(u'C', cleared);
        const QString check = txns.text(2);
        if (!check.isEmpty())
            qif.field(u'N', cleaned(check));
        if (txns.int64(10) == 0) {
            const QString category = qifCategory(txns.text(7), txns.text(8), txns.text(9));
            if (!category.isEmpty())
                qif.field(u'L', cleaned(category));
        } else {
            for (const ExportSplit& split : lines.linesOf(txns.int64(0))) {
                qif.field(u'S', cleaned(qifCategory(split.category, split.tag, split.transfer)));
                qif.field(u'E', cleaned(split.memo));
                qif.field(u'$', qifAmount(split.amountCents));
            }
        }
        qif.line(QStringLiteral("^"));
    }
}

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
    void (*write)(Database&, const QList<Account>&, const ExportSink&);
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
        const auto write = [target, dataFile = store.dataPath(), accounts = store.accounts(), &format](Database& from) {
            AtomicFile::write(
                target, [&](const AtomicFile::Sink& put) { format.write(from, accounts, put); }, dataFile);
        };
        // A big book takes seconds: the text is written off the window's thread from a copy of the
        // file, which the window may go on changing meanwhile.
        const FileClone clone(db);
        if (clone.path().isEmpty()) {
            write(db);
        } else {
            runWaitedWork(store, QStringLiteral("Exporting to %1…").arg(QFileInfo(target).fileName()),
                [&write, source = clone.path()] {
                    Database copy(source);
                    write(copy);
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
    TextOut out(put);
    QifWriter qif(out);
    qif.line(QStringLiteral("!Option:AutoSwitch"));
    qif.line(QStringLiteral("!Account"));
    const QList<Account> accounts = accountsInNameOrder(bookAccounts);
    for (const Account& account : accounts)
        qif.account(account);
    qif.line(QStringLiteral("!Clear:AutoSwitch"));
    writeCategories(db, qif);

    Database::Statement txns = db.prepare(QStringLiteral(
        "SELECT id, date, check_no, payee, memo, amount_cents, cleared, category, tag, "
        "transfer_account, split_count FROM transactions WHERE account_id = ? ORDER BY date, id"));
    Database::Statement splits = db.prepare(kAccountSplitsQuery);
    // Investing accounts are listed with their value but have no register other programs can take.
    for (const Account& account : accounts) {
        if (AccountKinds::isValuation(account.kind))
            continue;
        qif.line(QStringLiteral("!Account"));
        qif.account(account);
        qif.line(QStringLiteral("!Type:") + qifType(account.kind));
        writeTransactions(txns, splits, account.id, qif);
    }
    out.flush();
}

void writeCsvFrom(Database& db, const QList<Account>&, const ExportSink& put)
{
    // One read of the file for the whole export, instead of a lock taken for every statement.
    const Database::Transaction reading(db);
    TextOut out(put);
    out += QStringLiteral(
        "Date,Account,Check #,Payee,Category,Tags,Transfer,Payment,Deposit,Memo,Status,Split\n");
    struct Row {
        qint64 id;
        QString date, account, check, payee, category, tag, transfer;
        qint64 amountCents;
        QString memo, cleared;
        qint64 splitCount;
    };
    Database::Statement txns = db.prepare(QStringLiteral(
        "SELECT t.id, t.date, a.name, t.check_no, t.payee, t.category, t.tag, t.transfer_account, "
        "t.amount_cents, t.memo, t.cleared, t.split_count FROM transactions t JOIN accounts a ON "
        "a.id = t.account_id ORDER BY t.date, t.id"));
    Database::Statement splits = db.prepare(kAllSplitsQuery);
    SplitCursor lines(splits, {});
    txns.bind({});
    while (txns.step()) {
        const Row row {txns.int64(0), txns.text(1), txns.text(2), txns.text(3), txns.text(4), txns.text(5),
            txns.text(6), txns.text(7), txns.int64(8), txns.text(9), txns.text(10), txns.int64(11)};
        const QString status = csvStatus(row.cleared);
        if (row.splitCount == 0) {
            csvRow(out,
                {row.date, spreadsheetSafe(row.account), spreadsheetSafe(row.check),
                    spreadsheetSafe(row.payee), spreadsheetSafe(row.category), spreadsheetSafe(row.tag),
                    spreadsheetSafe(row.transfer), csvPayment(row.amountCents), csvDeposit(row.amountCents),
                    spreadsheetSafe(row.memo), status, QStringLiteral("N")});
            continue;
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
    out.flush();
}

} // namespace

void exportQIFWithPanel(AppStore& store)
{
    exportWithPanel(store,
        {QStringLiteral("Export to QIF"), QStringLiteral("Vesmor Export "), QStringLiteral(".qif"),
            QStringLiteral("QIF"), &writeQifFrom});
}

void exportCSVWithPanel(AppStore& store)
{
    exportWithPanel(store,
        {QStringLiteral("Export All Transactions to CSV"), QStringLiteral("Vesmor Transactions "),
            QStringLiteral(".csv"), QStringLiteral("CSV"), &writeCsvFrom});
}

} // namespace vesmor
