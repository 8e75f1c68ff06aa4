/*
 * Tests how bank statement lines are sorted and classified against the transactions already
 * recorded in an account: as a match, as possibly entered, as a duplicate of an earlier import, or
 * as new. Most tests write rows straight into the transactions table, pass statement lines through
 * classifyImport and compare a short text for each returned row. The rows come back sorted by day
 * and then bank id, so expectations follow that order and not the order in which the lines were
 * passed. The last test instead edits the returned rows and checks that a proposal shared between
 * them stays unchanged for the others.
 */
#include "import/ImportClassification.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include "support/StoreFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace vesmor;

namespace {

class Classification : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        account = makeAccount("Checking");
        other = makeAccount("Savings");
    }

    // Fields left out of the braces keep these defaults, which describe a transaction without a
    // cleared mark or bank id, the sort that a statement line can match.
    struct Recorded {
        QString date;
        qint64 cents;
        QString payee = QStringLiteral("Shop");
        QString check = {};
        QString cleared = {};
        QString bankID = {};
    };
    // Inserts with SQL, so that a test can store values such as a malformed day. The result of run
    // serves the tests as the new row's id in "match <id>". An in of 0 stands for the account set
    // in SetUp.
    qint64 record(const Recorded& r, qint64 in = 0)
    {
        return store->db()->run("INSERT INTO transactions(account_id, date, amount_cents, payee, check_no, "
                                "cleared, bank_id) VALUES (?,?,?,?,?,?,?)",
            {in ? in : account, r.date, r.cents, r.payee, r.check, r.cleared, r.bankID});
    }

    // The payee is fixed and equals none of the recorded ones, so a match in these tests has to
    // come from amount, day and check number and not from equal payee texts.
    static ImportedTxn line(
        const QString& date, qint64 cents, const QString& fitID = {}, const QString& check = {})
    {
        ImportedTxn txn;
        txn.date = date;
        txn.cents = cents;
        txn.fitID = fitID;
        txn.payee = QStringLiteral("SHOP 12");
        txn.checkNo = check;
        return txn;
    }

    // The last argument holds the payee rules. With none given, a proposed payee can only be the
    // bank's text, tidied. An empty destination leaves no account to compare the lines with.
    QList<ImportRow> classify(const QList<ImportedTxn>& lines, std::optional<qint64> destination)
    {
        ImportedStatement statement;
        statement.txns = lines;
        return classifyImport(*store, statement, destination, {}, {});
    }

    // "new", "duplicate", "match <id>" or "possible <description>", and whether selected.
    static std::vector<std::string> outcomes(const QList<ImportRow>& rows)
    {
        std::vector<std::string> result;
        for (const ImportRow& row : rows) {
            std::string text;
            switch (row.status.kind()) {
            case ImportStatus::Kind::match:
                text = "match " + std::to_string(row.status.recordedID());
                break;
            case ImportStatus::Kind::possible:
                text = "possible " + row.status.description().toStdString();
                break;
            case ImportStatus::Kind::newEntry:
                text = "new";
                break;
            case ImportStatus::Kind::duplicate:
                text = "duplicate";
                break;
            }
            // The sign tells whether the row is preselected for import. In the expectations below,
            // new lines and matches carry "+", duplicates and possible entries "-".
            result.push_back(text + (row.include ? " +" : " -"));
        }
        return result;
    }

    qint64 account = 0;
    qint64 other = 0;
};

std::string match(qint64 id)
{
    return "match " + std::to_string(id) + " +";
}

} // namespace

// The lines go in as b, z, a and come out as z, a, b: January 2 first, then the two of January 9
// by bank id. The amounts -1, -2 and -3 only serve to tell the lines apart.
TEST_F(Classification, LinesAreOrderedByDayThenBankIDAndProposedPayees)
{
    const QList<ImportRow> rows = classify(
        {line("2024-01-09", -1, "b"), line("2024-01-02", -2, "z"), line("2024-01-09", -3, "a")}, {});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].source.cents, -2);
    EXPECT_EQ(rows[1].source.cents, -3);
    EXPECT_EQ(rows[2].source.cents, -1);
    EXPECT_EQ(rows[0].payee, "Shop 12") << "capitals tidied";
    // The hint says where the proposed payee came from: tidied from the bank's text here,
    // remembered when a payee rule supplied it.
    EXPECT_EQ(rows[0].hint, SuggestionHint::tidied());
    EXPECT_EQ(outcomes(rows), (std::vector<std::string> {"new +", "new +", "new +"})) << "no destination";
}

TEST_F(Classification, MatchesWithinSevenDaysPreferringCheckNumbersThenNearness)
{
    // March 8 is exactly 7 days after the line of March 1, the farthest distance that still
    // matches.
    const qint64 sevenAway = record({"2024-03-08", -500});
    record({"2024-03-09", -700}); // 8 days away from its line
    // This one is 1 day from its line but carries another check number. The next is 6 days away
    // and has the line's 1043, and the equal check number outweighs the shorter distance.
    const qint64 nearNoCheck = record({"2024-03-02", -900, "Near", "100"});
    const qint64 farWithCheck = record({"2024-03-07", -900, "Far", "1043"});
    // Two transactions with the same day and amount and no check number: the one recorded first is
    // taken.
    const qint64 firstOfTie = record({"2024-03-03", -1100});
    record({"2024-03-03", -1100, "Second"});
    // All five lines share a day, so the bank ids "1" to "5" keep the rows in the order written
    // here. The last line is +500 while only -500 is recorded, and the sign counts: it stays new.
    const QList<ImportRow> rows = classify(
        {line("2024-03-01", -500, "1"), line("2024-03-01", -700, "2"), line("2024-03-01", -900, "3", "1043"),
            line("2024-03-01", -1100, "4"), line("2024-03-01", 500, "5")},
        account);
    EXPECT_EQ(outcomes(rows),
        (std::vector<std::string> {
            match(sevenAway), "new +", match(farWithCheck), match(firstOfTie), "new +"}));
    // Were the two ids equal, the match expected above could not tell which transaction was
    // chosen.
    EXPECT_NE(nearNoCheck, farWithCheck);
    // The day shown is that of the recorded transaction, March 8, not that of the statement line,
    // March 1.
    EXPECT_EQ(rows[0].statusText(), "Matches “Shop” on 03/08/2024");
}

// Three lines of -500 meet one open and one cleared transaction. Sorted, they are a, b, c. Line a
// takes the open one, b is left with the cleared one of its own day and is marked as possibly
// entered, and c of March 5 gets neither.
TEST_F(Classification, ARecordedTransactionIsClaimedOnce)
{
    const qint64 recorded = record({"2024-03-01", -500, ""});
    record({"2024-03-02", -500, "Paid", {}, "*"});
    const QList<ImportRow> rows = classify(
        {line("2024-03-02", -500, "b"), line("2024-03-02", -500, "a"), line("2024-03-05", -500, "c")},
        account);
    EXPECT_EQ(outcomes(rows),
        (std::vector<std::string> {match(recorded), "possible “Paid” on 03/02/2024 -", "new +"}));
    EXPECT_EQ(rows[0].source.fitID, "a") << "the line that sorts first takes it";
    // The recorded payee is empty, so the description puts a placeholder in its place.
    EXPECT_EQ(rows[0].status.description(), "“(no payee)” on 03/01/2024");
    EXPECT_EQ(rows[1].statusText(), "May already be entered: “Paid” on 03/02/2024");
}

// Both cleared marks, "*" and "X", rule out a match but still name the transaction as possibly
// entered, so that it is not added twice by default. A bank id without a cleared mark, or a
// transaction in another account, leaves the line new.
TEST_F(Classification, ClearedLinkedAndOtherAccountsNeverMatch)
{
    record({"2024-03-01", -500, "Cleared", {}, "*"});
    record({"2024-03-01", -600, "Reconciled", {}, "X"});
    record({"2024-03-01", -700, "Linked", {}, {}, "FIT9"});
    record({"2024-03-01", -800, "Elsewhere"}, other);
    // With both a bank id and a cleared mark the mark decides: the line is possibly entered,
    // whereas the transaction with only a bank id leaves its line new.
    record({"2024-03-01", -900, "Linked and cleared", {}, "*", "FIT8"});
    const QList<ImportRow> rows = classify(
        {line("2024-03-01", -500, "1"), line("2024-03-01", -600, "2"), line("2024-03-01", -700, "3"),
            line("2024-03-01", -800, "4"), line("2024-03-01", -900, "5"), line("2024-03-02", -500, "6")},
        account);
    EXPECT_EQ(outcomes(rows),
        (std::vector<std::string> {"possible “Cleared” on 03/01/2024 -",
            "possible “Reconciled” on 03/01/2024 -", "new +", "new +",
            "possible “Linked and cleared” on 03/01/2024 -", "new +"}));
}

TEST_F(Classification, KnownBankIDsAreDuplicatesEvenWhenAMatchWaits)
{
    record({"2024-03-01", -500, "Imported before", {}, {}, "FIT1"});
    // This open transaction fits the amount and day of the FIT1 line too. A duplicate does not
    // claim it, so it is still there for the line without a bank id.
    record({"2024-03-01", -600});
    record({"2024-03-01", -700, "Other account", {}, {}, "FIT3"}, other);
    // All three lines share a day and an empty id sorts before "FIT1", so the second line passed
    // comes out as rows[0].
    const QList<ImportRow> rows = classify(
        {line("2024-03-01", -600, "FIT1"), line("2024-03-01", -600, ""), line("2024-03-01", -700, "FIT3")},
        account);
    EXPECT_EQ(outcomes(rows)[1], "duplicate -");
    EXPECT_EQ(rows[1].statusText(), "Already imported");
    EXPECT_EQ(rows[0].status.kind(), ImportStatus::Kind::match) << "an empty bank id is never a duplicate";
    EXPECT_EQ(rows[2].status.kind(), ImportStatus::Kind::newEntry)
        << "bank ids of other accounts do not count";
}

TEST_F(Classification, RecordedTransactionsWithoutARealDayTakePartInNothing)
{
    // Taken for today, such a transaction would match a line of today.
    DateUtil::setClockForTesting([] { return QDateTime(QDate(2024, 3, 1), QTime(12, 0)); });
    record({"2024-03-xx", -500});
    record({"", -500});
    // Only the trailing space spoils this day. Were it read as March 1, the cleared mark would
    // make the -600 line possibly entered instead of new.
    record({"2024-03-01 ", -600, "Odd", {}, "*"});
    const QList<ImportRow> rows
        = classify({line("2024-03-01", -500, "1"), line("2024-03-01", -600, "2")}, account);
    EXPECT_EQ(outcomes(rows), (std::vector<std::string> {"new +", "new +"}));
    // The clock is not part of the fixture, so the fixed time would stay in force for later tests.
    // The check above is an EXPECT, which lets this line run even when it fails.
    DateUtil::setClockForTesting({});
}

// The recorded transaction has the day and amount of the line, so with a database open this would
// be a match.
TEST_F(Classification, WithoutAFileEveryLineIsNew)
{
    record({"2024-03-01", -500});
    store->setDatabase(nullptr);
    EXPECT_EQ(
        outcomes(classify({line("2024-03-01", -500, "1")}, account)), (std::vector<std::string> {"new +"}));
}

// The review's order is a stable sort by day and then bank id as texts compare, whatever the ids
// look like: ids that begin alike for longer than a sorting key holds, ids that are the beginning
// of others, equal ids (file order kept), no id, and ids beyond ASCII, whose UTF-8 bytes do not
// sort as their texts.
TEST_F(Classification, TheOrderIsByDayThenBankIDWhateverTheIDsLookLike)
{
    const struct {
        const char* name;
        std::function<QString(int)> fitID;
    } kinds[] = {
        {"long shared beginnings",
            [](int i) {
                return QStringLiteral("20240301000000%1-%2")
                    .arg(i % 7)
                    .arg((i * 7919) % 97, 3, 10, QLatin1Char('0'));
            }},
        {"ids that differ only far in",
            [](int i) { return QStringLiteral("%1-000000000000-%2").arg(i % 3).arg((i * 7) % 11); }},
        {"ids that begin others", [](int i) { return QString(1 + (i * 31) % 13, QLatin1Char('A' + i % 2)); }},
        {"equal and empty ids",
            [](int i) { return i % 3 == 0 ? QString() : QStringLiteral("SAME%1").arg(i % 2); }},
        {"beyond ASCII",
            [](int i) {
                // U+FF5E and the emoji U+1F600 change places with the encoding. As UTF-16 the
                // emoji begins with the unit D83D, below FF5E; as UTF-8 it begins with the byte
                // F0, above EF. Comparing bytes would therefore give another order than comparing
                // QStrings.
                static const QString tails[] = {QStringLiteral("é"), QStringLiteral("\uFF5E"),
                    QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("z"), QString()};
                return QStringLiteral("ID") + tails[(i * 3) % 5] + QString::number(i % 4);
            }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        QList<ImportedTxn> lines;
        // The 600 lines fall on 5 days, 120 on each. The amount is the line's number, so lines
        // with equal day and id can be told apart and a sort that swaps them is noticed.
        for (int i = 0; i < 600; ++i)
            lines << line(QStringLiteral("2024-03-%1").arg(1 + (i * 13) % 5, 2, 10, QLatin1Char('0')), i,
                kind.fitID(i));
        QList<ImportedTxn> expected = lines;
        // The plain rule written out as the reference. Days in the form yyyy-MM-dd compare as text
        // in calendar order.
        std::stable_sort(expected.begin(), expected.end(), [](const ImportedTxn& a, const ImportedTxn& b) {
            return a.date != b.date ? a.date < b.date : a.fitID < b.fitID;
        });
        QList<ImportedTxn> ordered;
        for (const ImportRow& row : classify(lines, {}))
            ordered << row.source;
        EXPECT_EQ(ordered, expected);
    }
}

// Bank texts that differ only in a store number come to one proposal, which their rows share;
// an edit of one row is that row's alone, whichever text the others have.
TEST_F(Classification, TextsWithTheSameProposalShareItUntilARowIsEdited)
{
    const QString key = payeeKey(QStringLiteral("CITY WATER 0412"));
    ASSERT_EQ(payeeKey(QStringLiteral("CITY WATER 0513")), key);
    const QHash<QString, PayeeRule> rules {{key, PayeeRule {key, QStringLiteral("Water Co"), QStringLiteral("Utilities")}}};
    ImportedStatement statement;
    // These lines share one day and have no bank id, so the stable order keeps them as listed and
    // the row numbers below follow this list.
    for (const char* text : {"CITY WATER 0412", "CITY WATER 0513", "CITY WATER 0412", "SHOP 12"}) {
        ImportedTxn txn = line(QStringLiteral("2024-01-02"), -5);
        txn.payee = QString::fromLatin1(text);
        statement.txns.append(txn);
    }
    // The helper above passes no rules and returns a plain list, while this test needs rules and
    // the setters of ImportRows.
    ImportRows rows = classifyImport(*store, statement, std::nullopt, {}, rules);
    ASSERT_EQ(rows.size(), 4);
    for (qsizetype row : {0, 1, 2}) {
        EXPECT_EQ(rows.payee(row), "Water Co");
        EXPECT_EQ(rows.category(row), "Utilities");
        EXPECT_EQ(rows.hint(row), SuggestionHint::remembered());
    }
    EXPECT_EQ(rows.payee(3), "Shop 12");

    // Rows 0 and 2 have the very same bank text and row 1 another with the same proposal. Editing
    // the payee of row 1 and the category of row 2 must leave row 0 with both proposed values.
    rows.setPayee(1, QStringLiteral("Water Company"));
    rows.setCategory(2, QStringLiteral("Home:Water"));
    const QStringList payees {rows.payee(0), rows.payee(1), rows.payee(2), rows.payee(3)};
    const QStringList categories {rows.category(0), rows.category(1), rows.category(2), rows.category(3)};
    EXPECT_EQ(payees, (QStringList {"Water Co", "Water Company", "Water Co", "Shop 12"}));
    EXPECT_EQ(categories, (QStringList {"Utilities", "Utilities", "Home:Water", ""}));
}
