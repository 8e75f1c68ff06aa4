/*
 * Copies several selected transactions after asking once, and checks the question, the copies and
 * the status text. Each test stores rows, queues an answer for the alert and calls
 * duplicateSeveral, which returns the ids of the copies it made. An empty list therefore means
 * declined, too few rows or every copy failed.
 */
#include "register/RegisterDuplicate.h"

#include "support/TxnFixture.h"

using namespace vesmor;

namespace {

class RegisterDuplicate : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
    }
    // Stores one payment for each payee and reads it back, so the rows carry real ids.
    QList<Txn> rows(const QStringList& payees)
    {
        QList<Txn> result;
        for (const QString& payee : payees)
            result << row(makeTxn(checking, "2024-04-01", -100, payee));
        return result;
    }
    qint64 checking = 0;
};

TEST_F(RegisterDuplicate, AsksThenCopiesAndSaysHowMany)
{
    QList<Txn> selection = rows({"One", "Two", "Three"});
    // A row with a negative id may be part of the selection but is neither copied nor counted:
    // four rows selected, three in the question.
    Txn occurrence;
    occurrence.id = -5;
    selection << occurrence;
    // The answer is the index of the button: 0 is Duplicate, 1 is Cancel.
    prompts.answerAlert(0);
    const QList<qint64> ids = duplicateSeveral(*store, selection);
    EXPECT_EQ(ids.size(), 3);
    ASSERT_EQ(prompts.askedAlerts.size(), 1);
    EXPECT_EQ(prompts.askedAlerts[0].message, "Duplicate 3 transactions?");
    EXPECT_EQ(prompts.askedAlerts[0].informativeText,
        "Each copy keeps the payee, category and amount of the original and is dated one month later. You "
        "can then change the dates or amounts of the copies.");
    EXPECT_EQ(prompts.askedAlerts[0].buttons, (QStringList {"Duplicate", "Cancel"}));
    EXPECT_EQ(store->statusMessage(), "Duplicated 3 transactions, dated one month later.");
}

TEST_F(RegisterDuplicate, DecliningOrTooFewRowsChangesNothing)
{
    const QList<Txn> selection = rows({"One", "Two"});
    prompts.answerAlert(1);
    EXPECT_TRUE(duplicateSeveral(*store, selection).isEmpty());
    // No answer is queued for this call, as a single row must not lead to a question.
    EXPECT_TRUE(duplicateSeveral(*store, selection.mid(0, 1)).isEmpty());
    EXPECT_EQ(prompts.askedAlerts.size(), 1) << "one stored row is not asked about";
    EXPECT_EQ(count("transactions"), 2);
    EXPECT_EQ(store->statusMessage(), "");
}

// Some copies failing: the status counts only the copies made; none made: only the error.
TEST_F(RegisterDuplicate, FailedCopiesAreNotReportedAsDone)
{
    const QList<Txn> selection = rows({"Good", "Bad", "Bad too"});
    // Set after the originals are stored, since it refuses any new row whose payee begins with
    // "Bad".
    failOn("INSERT ON transactions", "NEW.payee LIKE 'Bad%'");
    prompts.answerAlert(0);
    EXPECT_EQ(duplicateSeveral(*store, selection).size(), 1);
    EXPECT_EQ(store->statusMessage(), "Duplicated 1 of 3 transactions, dated one month later.");
    EXPECT_EQ(store->errorMessage().value_or(""), "forced failure");

    // Clears the message of the partial run, which would otherwise hide whether the next call
    // writes one.
    store->setStatusMessage("");
    prompts.answerAlert(0);
    EXPECT_TRUE(duplicateSeveral(*store, selection.mid(1)).isEmpty());
    EXPECT_EQ(store->statusMessage(), "");
}

} // namespace
