// A bank file is read, parsed and classified beside the window, on a connection of its own: the
// review it ends with is the one the window's own connection would build, and stopping it
// leaves nothing behind.
#include "import/BankFileWork.h"
#include "import/BankImportModel.h"
#include "import/BankImportStart.h"
#include "import/BankReview.h"

#include "core/UserError.h"
#include "database/Database.h"
#include "store/AppStore.h"

#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"
#include "support/TestFiles.h"

#include <QSignalSpy>

#include <string>
#include <vector>

using namespace vesmor;

namespace {

// Everything of a review the user sees or the import writes, but the ids made afresh with every
// reading.
std::vector<std::string> shown(const BankImportModel& review)
{
    QStringList lines {QStringLiteral("mapping %1, %2 skipped")
                           .arg(QString::fromUtf8(review.mapping().toJson()))
                           .arg(review.skippedRows())};
    for (int i = 0; i < review.statements().size(); ++i) {
        const ImportedStatement& statement = review.statements()[i];
        // value() gives an empty default for an index out of range, so lists of unequal length
        // show up as a difference in the text instead of ending the test run.
        const std::optional<qint64> destination = review.destinations().value(i);
        lines << QStringLiteral("%1|%2|%3|card %4|unreadable %5|cut %6 -> %7 (%8)")
                     .arg(statement.bankID, statement.acctID, statement.acctType)
                     .arg(statement.isCreditCard)
                     .arg(statement.unreadable)
                     .arg(statement.cut)
                     .arg(destination ? QString::number(*destination) : QStringLiteral("none"),
                         review.destinationNotes().value(i));
        for (const ImportRow& row : review.rows().value(i)) {
            const ImportedTxn& line = row.source;
            lines << QStringList {line.date, QString::number(line.cents), line.fitID, line.payee, line.memo,
                line.checkNo, row.payee, row.category, row.statusText(), row.include ? "in" : "out",
                row.hint.text()}
                         .join(u'|');
        }
    }
    return test::texts(lines);
}

class BankFileOpeningTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        checking = makeAccount("Checking");
        makeAccount("Card", "creditCard");
    }

    // The book's bytes on disk.
    QByteArray book() const { return test::readAll(store->dataPath()); }

    // Records, in the viewed account, counterparts of the lines of the file's first statement
    // as the window's connection reads it now: one the line matches, one already imported, one
    // it may be, and a payee with its category and a payee rule to learn from.
    void recordCounterparts(const QString& file)
    {
        // The lines are taken from a reading on the window's connection, so the counterparts
        // follow whatever the file holds. A file that ends in an error has no lines to copy; for
        // it the test compares the two error texts.
        std::optional<BankReview> review;
        try {
            review = readBankReview(*store->db(), file, bankReviewContext(*store, checking));
        } catch (const UserError&) {
            return;
        }
        const QList<ImportRow> rows = review->rows.value(0);
        for (int i = 0; i < rows.size(); ++i) {
            const ImportedTxn& line = rows[i].source;
            const QString day
                = QDate::fromString(line.date, Qt::ISODate).addDays(i % 4 == 0 ? 2 : 0).toString(Qt::ISODate);
            const QString bankID = i % 4 == 1 ? line.fitID : QString();
            const QString cleared = i % 4 == 2 ? QStringLiteral("*") : QString();
            if (i % 4 == 3)
                continue;
            store->db()->run(
                "INSERT INTO transactions(account_id, date, amount_cents, payee, category, cleared, "
                "bank_id) VALUES (?,?,?,?,?,?,?)",
                {checking, day, line.cents, QStringLiteral("Recorded %1").arg(i), QStringLiteral("Food"),
                    cleared, bankID});
        }
        if (rows.size() > 3) {
            makeTxn(checking, "2001-01-01", -100, rows[3].source.payee, "Groceries");
            sql("INSERT INTO payee_rules(pattern, payee, category, updated) VALUES ('CHECK', 'Paper Check', "
                "'Bills', '2024-01-01')");
        }
        // The rows went in by SQL behind the store's back, so what it has loaded must be read
        // again before a review is built from it.
        store->reload();
    }

    test::ScratchSettings settings;
    qint64 checking = 0;
};

} // namespace

TEST_F(BankFileOpeningTest, TheReviewBuiltBesideTheWindowIsTheOneBuiltOnIt)
{
    const char* files[] = {
        "bank/ofxparse/bank_medium.ofx",
        "bank/ofxparse/multiple_accounts2.ofx",
        "bank/ofxparse/checking.ofx",
        "bank/csv2ofx/test/mint.csv",
        "bank/csv2ofx/test/schwab-checking.csv",
        "bank/ofxparse/signon_fail.ofx",
        "bank/ofxparse/investment_401k.ofx",
    };
    // Counts the matches over all files. Two reviews without a single match would also be equal,
    // so the final check makes sure that the comparison had something to compare.
    int matched = 0;
    for (const char* name : files) {
        // Counterparts of the file before would otherwise take part in classifying this one.
        sql("DELETE FROM transactions; DELETE FROM payee_rules;");
        const QString file = test::dataPath(QString::fromUtf8(name));
        recordCounterparts(file);

        std::string onThreadError;
        std::vector<std::string> onThread;
        try {
            // The reference is built first, from the same book that the work beside the window
            // then reads; recording anything between the two would make them differ.
            onThread = shown(BankImportModel(
                *store, readBankReview(*store->db(), file, bankReviewContext(*store, checking))));
        } catch (const UserError& error) {
            onThreadError = error.message().toStdString();
        }

        // A review or message left by the previous file would be taken for the result of this one.
        store->setBankImport(nullptr);
        store->setErrorMessage(std::nullopt);
        const QByteArray before = book();
        openBankFile(*store, file, checking);
        // openBankFile() must return with the work still under way and no review yet;
        // waitForBankFile() then lets it come to its end.
        EXPECT_TRUE(store->bankFileWork() && store->isImporting()) << name << ": returns while it reads";
        EXPECT_EQ(store->bankImport(), nullptr) << name;
        waitForBankFile();
        EXPECT_FALSE(store->isImporting()) << name;
        EXPECT_EQ(book(), before) << name;
        EXPECT_EQ(store->errorMessage().value_or(QString()).toStdString(), onThreadError) << name;
        // A file ends either in a review or in an error, so a review must be there exactly when
        // the reference reading raised no error.
        ASSERT_EQ(store->bankImport() != nullptr, onThreadError.empty()) << name;
        if (!store->bankImport())
            continue;
        EXPECT_EQ(shown(*store->bankImport()), onThread) << name;
        matched += store->bankImport()->counts(0).matched;
    }
    EXPECT_GT(matched, 0) << "the books held counterparts of the files' lines";
}

TEST_F(BankFileOpeningTest, ACancelledFileStopsHalfwayWithNoReviewNorMessageAndTheBookUnchanged)
{
    // 300000 lines keep the reading busy long enough for progress to be shown and for the cancel
    // to arrive in the middle of it.
    test::writeFile(path("large.csv"), test::bankCsv(300000));
    const QByteArray before = book();

    openBankFile(*store, path("large.csv"), checking);
    // Sharing ownership keeps the work alive after the store lets it go, so its progress can still
    // be read once it has ended.
    const std::shared_ptr<BankFileWork> opening = store->bankFileWork();
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->fileName(), "large.csv");
    QSignalSpy progress(opening.get(), &BankFileWork::progressChanged);
    // Waiting for the first progress makes sure that the cancel meets a running work and not one
    // that has yet to start.
    ASSERT_TRUE(progress.wait(60000)) << "no progress shown";
    EXPECT_GT(opening->permille(), 0);
    // Nothing else starts meanwhile.
    beginBankImport(*store, checking);
    EXPECT_TRUE(prompts.askedPanels.isEmpty());

    cancelBankFileWork(*store);
    EXPECT_TRUE(opening->isStopping());
    waitForBankFile();
    // Progress runs in thousandths, so a value under 500 shows that the work stopped before its
    // half and did not read on to the end unseen.
    EXPECT_LT(opening->permille(), 500) << "the work ran on after it was stopped";
    EXPECT_EQ(store->bankImport(), nullptr);
    EXPECT_EQ(store->errorMessage(), std::nullopt);
    EXPECT_FALSE(store->isImporting());
    EXPECT_EQ(book(), before);
}

TEST_F(BankFileOpeningTest, AStoppedFileIsGoneAtOnceAndItsLateEndChangesNothing)
{
    test::writeFile(path("large.csv"), test::bankCsv(300000));
    openBankFile(*store, path("large.csv"), checking);
    ASSERT_NE(store->bankFileWork(), nullptr);
    // Just a plain pointer is taken here: the store's reference is the one this test holds on to,
    // and the stop below gives it up.
    QSignalSpy progress(store->bankFileWork().get(), &BankFileWork::progressChanged);
    ASSERT_TRUE(progress.wait(60000)) << "no progress shown";

    // Unlike a cancel, which leaves the work in place as stopping until it ends, this detaches it
    // from the store at once, so another file can be opened without waiting.
    stopBankFileReading(*store);
    EXPECT_EQ(store->bankFileWork(), nullptr);
    EXPECT_FALSE(store->isImporting());

    // The next file opens as usual; the end of the stopped one, still queued, is not its end.
    test::writeFile(path("small.csv"), test::bankCsv(3));
    openBankFile(*store, path("small.csv"), checking);
    ASSERT_NE(store->bankFileWork(), nullptr);
    waitForBankFile();
    ASSERT_NE(store->bankImport(), nullptr);
    // The name and the three rows show that the review is that of the second file, and that the
    // late end of the first neither cleared it nor left a message.
    EXPECT_EQ(store->bankImport()->fileName(), "small.csv");
    EXPECT_EQ(store->bankImport()->currentRows().size(), 3);
    EXPECT_EQ(store->errorMessage(), std::nullopt);
}
