/*
 * Runs each test against a store on a database file in the fixture's temporary folder. Set-up
 * names the file in the preferences and creates it before the store starts; tear-down destroys the
 * store before it clears those preferences. The helpers write and read through the store's own
 * connection. makeAccount reloads the store afterwards, while makeTxn leaves that to the caller.
 */
#include "support/StoreFixture.h"

#include "book/BookGenerator.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <sqlite3.h>

namespace vesmor::test {

void StoreFixture::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    AppSettings::setValue(QStringLiteral("dataFilePath"), path(QStringLiteral("Books.vsm")));
    // The remembered file must exist to be chosen at start-up.
    {
        Database(path(QStringLiteral("Books.vsm")));
    }
    store = std::make_unique<AppStore>();
    store->setPrompts(&prompts);
    store->start();
    ASSERT_TRUE(store->fileOpen()) << store->errorMessage().value_or(QString()).toStdString();
}

void StoreFixture::TearDown()
{
    store.reset();
    AppSettings::remove(QStringLiteral("dataFilePath"));
    AppSettings::remove(QStringLiteral("recentDataFiles"));
}

void StoreFixture::sql(const QString& script)
{
    store->db()->exec(script);
}

void StoreFixture::landCommits()
{
    store->landCommitsBeside();
    QCoreApplication::processEvents();
}

std::shared_ptr<void> StoreFixture::holdReadLock(int commitWaitMs)
{
    auto reader = std::make_shared<Database>(*store->db()->fileForCopies());
    // In SQLite a deferred transaction takes its read lock only at the first read, so the count
    // below matters although its result is dropped.
    auto reading = std::make_shared<Database::Transaction>(*reader);
    // The read lock lasts as long as the transaction.
    reader->query<qint64>(
        "SELECT count(*) FROM transactions", {}, [](const Database::Row& row) { return row.int64(0); });
    // Set on the store's connection, not the reader's; dropping the lock does not restore the
    // earlier timeout.
    sqlite3_busy_timeout(store->db()->handle(), commitWaitMs);
    // The pointer is null and exists for its deleter, which shared_ptr runs all the same. The
    // transaction has to end before its database closes, hence the order of the resets.
    return std::shared_ptr<void>(nullptr, [reader, reading](void*) mutable {
        reading.reset();
        reader.reset();
    });
}

qint64 StoreFixture::scalar(const QString& sql)
{
    return store->db()
        ->query<qint64>(sql, {}, [](const Database::Row& row) { return row.int64(0); })
        .value(0);
}

qint64 StoreFixture::makeAccount(const QString& name, const QString& kind)
{
    const qint64 id = store->db()->run("INSERT INTO accounts(name, kind) VALUES (?, ?)", {name, kind});
    store->reload();
    return id;
}

qint64 StoreFixture::makeTxn(
    qint64 accountID, const QString& date, qint64 cents, const QString& payee, const QString& category)
{
    return store->db()->run(
        "INSERT INTO transactions(account_id, date, payee, amount_cents, category) VALUES (?, ?, ?, ?, ?)",
        {accountID, date, payee, cents, category});
}

void StoreFixture::openGeneratedBook(const bench::BookPlan& plan)
{
    bench::generateBook(generatedBook(), plan);
    open(*store, generatedBook(), false);
    ASSERT_FALSE(store->errorMessage()) << store->errorMessage()->toStdString();
}

void StoreFixture::waitForBankFile()
{
    QSignalSpy ended(store.get(), &AppStore::bankFileWorkChanged);
    // Work is checked again after each signal, since one signal need not mean the end; 60 seconds
    // without any fail the test.
    while (store->bankFileWork())
        ASSERT_TRUE(ended.wait(60000)) << "the bank file is still being read";
}

} // namespace vesmor::test
