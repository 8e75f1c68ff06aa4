#include "editor/TransactionEditing.h"

#include "database/Database.h"
#include "editor/TxnDraft.h"
#include "register/RegisterQueries.h"
#include "store/AppStore.h"

#include "support/TxnFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QRandomGenerator>

using namespace vesmor;

namespace {

// Saves and Clr ticks committed beside the window, in random orders with their landings taken in
// at random moments and reads in between, and edits opened from the list as it was last read, as
// a quick user on a slow disk makes them: once every landing is in, the file and the store hold
// exactly what was asked, in the order it was asked.
class CommitsBesideSequence : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
        savings = makeAccount("Savings");
        for (int i = 0; i < 6; ++i) {
            const qint64 id = makeTxn(checking, "2024-05-01", -100 * (i + 1), "Opening row");
            ticked.insert(id, false);
        }
        store->reload();
    }

    qint64 balanceOf(qint64 accountID) const
    {
        const std::optional<Account> account = store->account(accountID);
        return account ? account->balanceCents : -1;
    }

    qint64 checking = 0;
    qint64 savings = 0;
    QHash<qint64, bool> ticked; // the rows a tick may land on, and whether they should be cleared
};

TEST_F(CommitsBesideSequence, EveryChangeLandsInTheOrderItWasMade)
{
    for (const quint32 seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        qint64 checkingCents = balanceOf(checking);
        qint64 savingsCents = balanceOf(savings);
        int savedLandings = 0;
        int asked = 0;
        QHash<qint64, Txn> listed; // the rows as the register last read them
        for (const qint64 id : ticked.keys())
            listed.insert(id, *transaction(*store, id));
        for (int step = 0; step < 60; ++step) {
            switch (random.bounded(5)) {
            case 0: { // a new transaction, a transfer every other time
                const qint64 cents = -qint64(random.bounded(1, 5000));
                const bool transfer = random.bounded(2) == 0;
                const TxnDraft draft
                    = newDraft(checking, "2024-05-02", cents, "Beside", transfer ? "[Savings]" : "Groceries");
                // As the editor saves: at once, after any commit still on its way.
                ASSERT_TRUE(saveTransactionBeside(*store, draft, [&savedLandings](bool stored) {
                    EXPECT_TRUE(stored);
                    ++savedLandings;
                }));
                ++asked;
                checkingCents += cents;
                if (transfer)
                    savingsCents -= cents;
                break;
            }
            case 1: { // a tick
                const QList<qint64> rows = ticked.keys();
                const qint64 id = rows.at(random.bounded(qsizetype(rows.size())));
                toggleClearedBeside(*store, id);
                ticked[id] = !ticked[id];
                break;
            }
            case 2: // the window reads the file meanwhile
                EXPECT_GE(scalar("SELECT count(*) FROM transactions"), 6);
                for (const qint64 id : ticked.keys())
                    listed[id] = *transaction(*store, id);
                break;
            case 3: { // a row opened from the list and saved with a new memo, as the register does
                const QList<qint64> rows = ticked.keys();
                const Txn shown = listed.value(rows.at(random.bounded(qsizetype(rows.size()))));
                ++asked;
                store->whenFileFree(store.get(), [this, shown, step, &savedLandings] {
                    TxnDraft draft = draftFor(*store, shown);
                    draft.memo = QStringLiteral("edited at step %1").arg(step);
                    EXPECT_TRUE(saveTransactionBeside(*store, draft, [&savedLandings](bool stored) {
                        EXPECT_TRUE(stored);
                        ++savedLandings;
                    }));
                });
                break;
            }
            default: // the event loop takes in what landed
                QCoreApplication::processEvents();
                break;
            }
        }
        // The readings that waited for a landing run on turns of their own, and each edit among
        // them hands on one more commit.
        QDeadlineTimer deadline(10000);
        do {
            store->landCommitsBeside();
            QCoreApplication::processEvents();
        } while ((store->db()->committingBeside() || savedLandings < asked) && !deadline.hasExpired());
        ASSERT_FALSE(store->db()->committingBeside());
        EXPECT_EQ(savedLandings, asked);
        EXPECT_FALSE(store->errorMessage());
        EXPECT_EQ(balanceOf(checking), checkingCents);
        EXPECT_EQ(balanceOf(savings), savingsCents);
        for (auto it = ticked.cbegin(); it != ticked.cend(); ++it)
            EXPECT_EQ(
                scalar(QStringLiteral("SELECT cleared = '*' FROM transactions WHERE id = %1").arg(it.key())),
                it.value() ? 1 : 0)
                << it.key();
    }
}

// What waited for a commit (a page chosen, the badge, the rebuilds) runs once it is in, one per
// pass of the events, so that the window answers between them; and what is asked while they
// still wait takes its turn after them, even with the file free by then.
TEST_F(CommitsBesideSequence, ReadingsThatWaitedRunOnePerPassInTheOrderAsked)
{
    QList<int> ran;
    const auto reading = [this, &ran](int number) {
        return [this, &ran, number] {
            EXPECT_FALSE(store->committingBeside());
            ran << number;
        };
    };
    toggleClearedBeside(*store, ticked.keys().first());
    ASSERT_TRUE(store->committingBeside());
    for (int number = 1; number <= 3; ++number)
        store->whenFileFree(store.get(), reading(number));
    qsizetype mostInOnePass = 0;
    bool askedAfter = false;
    QDeadlineTimer deadline(10000);
    while (ran.size() < 4 && !deadline.hasExpired()) {
        const qsizetype before = ran.size();
        QCoreApplication::processEvents();
        mostInOnePass = std::max(mostInOnePass, ran.size() - before);
        if (!ran.isEmpty() && !std::exchange(askedAfter, true)) {
            store->whenFileFree(store.get(), reading(4));
            EXPECT_EQ(ran.size(), 1);
        }
    }
    EXPECT_EQ(ran, (QList<int> {1, 2, 3, 4}));
    EXPECT_EQ(mostInOnePass, 1);
}

} // namespace
