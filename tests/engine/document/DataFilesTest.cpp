/*
 * Tests how a data file is chosen, opened, refused, created, remembered and closed. Most tests
 * start with Books.vsm open in the fixture's store, queue the answers a user would give, call one
 * document function, and then read the outcome from the store's path, status and error message.
 * Refusals are also checked on disk, by comparing the file's bytes before and after. Helper
 * databases live in inner scopes so that their connections are closed before the store opens the
 * file or the test reads it. The last tests cover the file name rule and the copying of older
 * settings.
 */
#include "document/DataFiles.h"

#include "database/Database.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>

#include <sys/stat.h>

using namespace vesmor;
using test::readAll;
using test::writeFile;

namespace {

qint64 pragma(const QString& path, const QString& name)
{
    Database db(path);
    return db.query<qint64>("PRAGMA " + name, {}, [](const Database::Row& row) { return row.int64(0); })
        .value(0);
}

TEST(StartUp, WithNothingRememberedTheStandardFileIsCreatedAndOpened)
{
    // Both the remembered path and the file have to go: either one left from an earlier run would
    // turn this into a test of reopening.
    AppSettings::remove("dataFilePath");
    const QString standard = defaultDatabasePath();
    QFile::remove(standard);
    {
        AppStore store;
        store.start();
        ASSERT_TRUE(store.fileOpen()) << store.errorMessage().value_or("").toStdString();
        EXPECT_EQ(store.dataPath(), standard);
        EXPECT_TRUE(store.accounts().isEmpty());
        EXPECT_EQ(store.statusMessage(), "");
    }
    EXPECT_EQ(pragma(standard, "user_version"), 16);
    EXPECT_EQ(AppSettings::textValue("dataFilePath").value_or(""), standard);
    {
        // The path is remembered by now and the file exists, so this start has to reopen it.
        AppStore second;
        second.start();
        EXPECT_TRUE(second.fileOpen());
        EXPECT_EQ(second.dataPath(), standard);
    }
}

TEST(StartUp, AMissingRememberedFileFallsBackToTheStandardFileWithAStatus)
{
    // The folder does not exist either. The status shows only the last part of this path, Gone
    // Books.vsm.
    AppSettings::setValue("dataFilePath", "/nowhere/Gone Books.vsm");
    AppStore store;
    store.start();
    EXPECT_TRUE(store.fileOpen());
    EXPECT_EQ(store.dataPath(), defaultDatabasePath());
    EXPECT_EQ(store.statusMessage(),
        "Your last data file (Gone Books.vsm) was not found, so the standard file was "
        "opened. Use File > Open File… to find it.");
}

class DataFiles : public test::StoreFixture { };

TEST_F(DataFiles, OpeningTheOpenFileOnlyReportsIt)
{
    // The revision stands for a reload: if it stays the same, the store did not read the file
    // again.
    const int revision = store->revision();
    open(*store, path("Books.vsm"), false);
    EXPECT_EQ(store->statusMessage(), "“Books.vsm” is open.");
    EXPECT_EQ(store->revision(), revision);

    // The same file through a symbolic link and a detour through "..".
    QDir(folder.path()).mkdir("sub");
    // The folder "sub" has to exist, since the system resolves ".." only through a real folder.
    // The status then names the link the user chose, while the store keeps the path it already
    // had.
    QFile::link(path("Books.vsm"), path("Link.vsm"));
    open(*store, path("sub/../Link.vsm"), false);
    EXPECT_EQ(store->statusMessage(), "“Link.vsm” is open.");
    EXPECT_EQ(store->dataPath(), path("Books.vsm"));
}

TEST_F(DataFiles, OpeningAnotherFileSwitchesToItAndRemembersIt)
{
    {
        Database other(path("Other.vsm"));
        // The schema has to be in place, because a database without tables would bring up the
        // question about empty files.
        other.migrate();
    }
    open(*store, path("Other.vsm"), false);
    EXPECT_EQ(store->dataPath(), path("Other.vsm"));
    EXPECT_EQ(store->statusMessage(), "Opened Other.vsm.");
    EXPECT_EQ(recentFiles().value(0), path("Other.vsm"));
    EXPECT_EQ(dataFileName(*store), "Other");
}

TEST_F(DataFiles, TheStandardFileGoesByOneNameAndProtectionIsNamedOnce)
{
    // Opening never makes a missing file, so the standard one is made as the start-up would.
    QDir().mkpath(QFileInfo(defaultDatabasePath()).absolutePath());
    {
        Database standard(defaultDatabasePath());
        standard.migrate();
    }
    open(*store, defaultDatabasePath(), false);
    ASSERT_EQ(store->dataPath(), defaultDatabasePath());
    EXPECT_EQ(store->statusMessage(), "Opened Vesmor (standard file).");
    EXPECT_EQ(dataFileName(*store), "Vesmor (standard file)");
    EXPECT_EQ(fileDisplayName(defaultDatabasePath()), "Vesmor (standard file)");
    EXPECT_EQ(fileDisplayName(path("Books.vsm")), "Books.vsm");

    // From here only the store's fields change; no file is opened, and “Books (Protected).vsm”
    // never exists. The suffix is added to "Books" but not to a name that already ends in
    // "(Protected)".
    store->setDataPath(path("Books.vsm"));
    store->setIsProtected(true);
    EXPECT_EQ(dataFileName(*store), "Books (Password Protected)");
    store->setDataPath(path("Books (Protected).vsm"));
    EXPECT_EQ(dataFileName(*store), "Books (Protected)");
    // Puts the fields back to match the standard file, which is the one really open.
    store->setIsProtected(false);
    store->setDataPath(defaultDatabasePath());
}

TEST_F(DataFiles, BadFilesAreRefusedAndLeaveTheOpenFileAndTheDiskAlone)
{
    const qint64 accountID = makeAccount("Checking");
    QDir(folder.path()).mkdir("Folder.vsm");
    writeFile(path("Text.vsm"), "This is a letter, not a database.\n");
    {
        Database foreign(path("Foreign.vsm"));
        foreign.exec("CREATE TABLE accounts(x); PRAGMA application_id = 42;");
    }
    {
        Database noAccounts(path("NoAccounts.vsm"));
        noAccounts.exec("CREATE TABLE notes(x)");
    }
    {
        Database ours(path("Full.vsm"));
        ours.migrate();
        ours.exec("INSERT INTO accounts(name, kind) VALUES ('A', 'cash')");
    }
    const QByteArray full = readAll(path("Full.vsm"));
    // The first half still begins with a valid SQLite header, so the damage lies in the missing
    // rest.
    writeFile(path("Truncated.vsm"), full.left(full.size() / 2));
    QByteArray flipped = full;
    // In the SQLite format this byte is the maximum embedded payload fraction and must be 64; 0x7f
    // makes it 127.
    flipped[21] = char(0x7f); // a header byte SQLite checks
    writeFile(path("Flipped.vsm"), flipped);
    {
        Database newer(path("Newer.vsm"));
        newer.migrate();
        // One above 16, the version the other tests expect of a current file.
        newer.exec("PRAGMA user_version = 17;");
    }
    // Opening a pipe for reading waits until somebody writes to it, so this row would hang rather
    // than fail if the kind of file were not checked first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("Pipe.vsm")).constData(), 0600), 0);

    struct Case {
        const char* file;
        const char* expectedFragment;
    };
    // An empty fragment is contained in any text, so the last two rows ask only that some error is
    // reported, whatever SQLite's wording.
    const Case cases[] = {
        {"Missing/Nothing.vsm", "“Nothing.vsm” was not found. It may have been moved, renamed or deleted."},
        {"Nothing.vsm", "“Nothing.vsm” was not found. It may have been moved, renamed or deleted."},
        {"Folder.vsm", "“Folder.vsm” is not an ordinary file, so it can't be opened."},
        {"Pipe.vsm", "“Pipe.vsm” is not an ordinary file, so it can't be opened."},
        {"Newer.vsm", "This file was made by a newer version of Vesmor"},
        {"Text.vsm", "not a database"},
        {"Foreign.vsm", "“Foreign.vsm” is not a Vesmor data file. (It belongs to another program.)"},
        {"NoAccounts.vsm", "“NoAccounts.vsm” is not a Vesmor data file. (no such table: accounts)"},
        {"Truncated.vsm", ""},
        {"Flipped.vsm", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // For the two missing files this is false and has to stay false: a refused open must not
        // create anything.
        const bool existed = QFileInfo::exists(path(c.file));
        // Only ordinary files are read; reading the pipe here would block the test itself.
        const QByteArray before = QFileInfo(path(c.file)).isFile() ? readAll(path(c.file)) : QByteArray();
        // Cleared for each row, or the message of the row before could satisfy the assertion
        // below.
        store->setErrorMessage(std::nullopt);
        open(*store, path(c.file), false);
        ASSERT_TRUE(store->errorMessage());
        EXPECT_TRUE(store->errorMessage()->contains(c.expectedFragment))
            << store->errorMessage()->toStdString();
        EXPECT_TRUE(store->fileOpen());
        EXPECT_EQ(store->dataPath(), path("Books.vsm"));
        EXPECT_TRUE(store->account(accountID));
        EXPECT_EQ(QFileInfo::exists(path(c.file)), existed);
        if (QFileInfo(path(c.file)).isFile()) {
            EXPECT_EQ(readAll(path(c.file)), before);
        }
    }
}

TEST_F(DataFiles, AnEmptyFileOrDatabaseBecomesANewDataFile)
{
    writeFile(path("Empty.vsm"), "");
    // Open never makes a book of an empty file on its own: declined, the file stays empty.
    open(*store, path("Empty.vsm"), false);
    // No answer was queued for this alert, and that counts as declining it.
    ASSERT_EQ(prompts.askedAlerts.size(), 1);
    EXPECT_EQ(prompts.askedAlerts.first().message, "“Empty.vsm” is empty.");
    EXPECT_EQ(store->dataPath(), path("Books.vsm"));
    EXPECT_EQ(QFileInfo(path("Empty.vsm")).size(), 0);

    prompts.answerAlert(0);
    open(*store, path("Empty.vsm"), false);
    EXPECT_EQ(store->dataPath(), path("Empty.vsm"));
    EXPECT_EQ(pragma(path("Empty.vsm"), "user_version"), 16);

    // An SQLite file without a table holds no data either: it is asked about the same way.
    {
        Database bare(path("Bare.sqlite"));
        // Setting the version makes SQLite write its header, so the file has bytes but no table.
        // It therefore differs from Empty.vsm, which has a size of 0.
        bare.exec("PRAGMA user_version = 3;");
    }
    const QByteArray bare = readAll(path("Bare.sqlite"));
    ASSERT_FALSE(bare.isEmpty());
    // Forgets the earlier alerts so that the count of 1 below belongs to this file alone.
    prompts.askedAlerts.clear();
    open(*store, path("Bare.sqlite"), false);
    ASSERT_EQ(prompts.askedAlerts.size(), 1);
    EXPECT_EQ(prompts.askedAlerts.first().message, "“Bare.sqlite” is empty.");
    // Empty.vsm became the open file above, so that is where a declined open has to leave the
    // store.
    EXPECT_EQ(store->dataPath(), path("Empty.vsm"));
    EXPECT_EQ(readAll(path("Bare.sqlite")), bare) << "declined, the file is left as it was";
    prompts.answerAlert(0);
    open(*store, path("Bare.sqlite"), false);
    EXPECT_EQ(store->dataPath(), path("Bare.sqlite"));
}

// A book of the current schema that lost tables (or columns) was opened as if it were fine, with
// an empty transactions table of the first release's shape written into it; a file of an earlier
// schema still gets the tables its later steps add.
TEST_F(DataFiles, ADamagedBookIsRefusedUnchangedAndAnOlderOneStillGetsItsNewTables)
{
    const qint64 checking = makeAccount("Checking");
    makeTxn(checking, "2024-03-01", -500, "Grocer");
    // Recent changes may still sit in the write-ahead log. The checkpoint moves them into
    // Books.vsm, so that the bytes read next hold the account and the transaction without a
    // companion file.
    store->db()->exec("PRAGMA wal_checkpoint(TRUNCATE);");
    const QByteArray book = readAll(path("Books.vsm"));

    struct Case {
        const char* name;
        const char* damage;
        const char* expectedFragment; // empty: the file opens
    };
    // The row that opens must stay last: it moves the store to older.vsm, while each refused row
    // expects Books.vsm to be open still. That row sets the version back to 12 and drops two
    // tables, so opening it has to upgrade the file.
    const Case cases[] = {
        {"lacks-transactions.vsm", "DROP TABLE attachments; DROP TABLE splits; DROP TABLE transactions;",
            "it lacks the table “attachments”, the table “splits”, the table “transactions”."},
        {"lacks-splits.vsm", "DROP TABLE splits;", "it lacks the table “splits”."},
        {"other-shape.vsm",
            "DROP TABLE attachments; DROP TABLE splits; ALTER TABLE transactions DROP COLUMN payee;",
            "the column “payee” of “transactions”"},
        {"older.vsm", "DROP TABLE schedule_attachments; DROP TABLE attachments; PRAGMA user_version = 12;", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        writeFile(file, book);
        {
            Database damaged(file);
            damaged.exec(QString::fromUtf8(c.damage));
        }
        // Read after the damage was done, so the comparison at the end shows what opening changed
        // and not what the test did.
        const QByteArray before = readAll(file);
        store->setErrorMessage(std::nullopt);
        open(*store, file, false);
        if (*c.expectedFragment == '\0') {
            EXPECT_EQ(store->dataPath(), file) << store->errorMessage().value_or("").toStdString();
            // The upgrade went from 12 to 16. A count of 0 below means that the attachments table
            // is back and empty, and a count of 1 that the transaction came through.
            EXPECT_EQ(pragma(file, "user_version"), 16);
            EXPECT_EQ(scalar("SELECT count(*) FROM attachments"), 0);
            EXPECT_EQ(scalar("SELECT count(*) FROM transactions"), 1);
            continue;
        }
        ASSERT_TRUE(store->errorMessage().has_value());
        EXPECT_TRUE(store->errorMessage()->startsWith("This data file is damaged, so Vesmor can't open it: "))
            << store->errorMessage()->toStdString();
        EXPECT_TRUE(store->errorMessage()->contains(c.expectedFragment)) << store->errorMessage()->toStdString();
        EXPECT_TRUE(store->errorMessage()->endsWith(
            "Nothing in it was changed. Its backups can be opened with File > Restore From Backup…"));
        EXPECT_EQ(store->dataPath(), path("Books.vsm"));
        EXPECT_EQ(readAll(file), before);
    }
}

// Random bytes and text chosen as a data file gave SQLite's bare "file is not a database".
TEST_F(DataFiles, BytesThatAreNoDatabaseAreCalledNoVesmorDataFile)
{
    // The bytes come from a formula, so each run sees the same noise. It begins with 13 and 151
    // (7932 % 251), whereas an SQLite file begins with the letter S, which is 83.
    QByteArray noise(4096, Qt::Uninitialized);
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    writeFile(path("Noise.vsm"), noise);
    writeFile(path("Notes.vsm"), "Shopping list\nMilk\n");
    for (const QString name : {"Noise.vsm", "Notes.vsm"}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray before = readAll(path(name));
        open(*store, path(name), false);
        EXPECT_EQ(store->errorMessage().value_or(""), "“" + name + "” is not a Vesmor data file. (It is not a database.)");
        EXPECT_EQ(store->dataPath(), path("Books.vsm"));
        EXPECT_EQ(readAll(path(name)), before);
    }
}

TEST_F(DataFiles, NewFileGetsItsExtensionAndReplacesAfterConfirmation)
{
    // The name is given without an extension, and .vsm is added to it.
    prompts.answerSave(path("Household"));
    newDataFile(*store);
    EXPECT_EQ(store->dataPath(), path("Household.vsm"));
    EXPECT_EQ(store->statusMessage(), "Created Household.vsm.");
    ASSERT_FALSE(prompts.askedPanels.isEmpty());
    EXPECT_EQ(prompts.askedPanels.last().title, "New Vesmor File");
    EXPECT_EQ(prompts.askedPanels.last().proposedName, "Vesmor.vsm");

    // Creating over the open file is refused.
    prompts.answerSave(path("Household.vsm"));
    newDataFile(*store);
    EXPECT_EQ(store->errorMessage().value_or(""), "That file is already open.");

    // A plain file over an existing one: its companions go, the new file is empty.
    {
        Database old(path("Old.sqlite"));
        old.exec("CREATE TABLE junk(x)");
    }
    // Written by hand after the connection closed. SQLite takes a file of this name for the
    // database's write-ahead log, so one left from the old file must not lie beside the new one.
    writeFile(path("Old.sqlite-wal"), "wal");
    prompts.answerSave(path("Old.sqlite"));
    newDataFile(*store);
    // The extension .sqlite is kept, since the new file is a plain one.
    EXPECT_EQ(store->dataPath(), path("Old.sqlite"));
    EXPECT_FALSE(QFile::exists(path("Old.sqlite-wal")));
}

TEST_F(DataFiles, RecentFilesKeepEightMostRecentFirstWithoutDuplicates)
{
    for (int i = 0; i < 9; ++i) {
        const QString file = path(QString("F%1.vsm").arg(i));
        {
            // Opening the database creates the file, which has to exist because recentFiles()
            // leaves out files that are gone.
            Database db(file);
        }
        rememberFile(*store, file);
    }
    // Nine files went in, so the list holds F8 down to F1 and F0 has dropped out. Naming F3 again
    // moves it to the front: F3, F8, F7, F6, F5, F4, F2, F1.
    rememberFile(*store, path("F3.vsm"));
    const QStringList stored = AppSettings::textList("recentDataFiles");
    ASSERT_EQ(stored.size(), 8);
    EXPECT_EQ(stored.first(), path("F3.vsm"));
    EXPECT_EQ(stored.count(path("F3.vsm")), 1);
    EXPECT_FALSE(stored.contains(path("F0.vsm")));

    // The file disappears from what recentFiles() returns without rememberFile being called again.
    QFile::remove(path("F8.vsm"));
    EXPECT_FALSE(recentFiles().contains(path("F8.vsm")));
}

TEST_F(DataFiles, RememberingTheFileFirstInTheListStillRecordsItAsTheLastOpened)
{
    const QString file = path("Kept.vsm");
    {
        Database db(file);
    }
    rememberFile(*store, file);
    // The list already starts with the file while another path is remembered as the last one.
    AppSettings::setValue("dataFilePath", path("Elsewhere.vsm"));
    rememberFile(*store, file);
    // Leaving early because the list needs no change would keep Elsewhere.vsm here, and the next
    // start would look for the wrong file.
    EXPECT_EQ(AppSettings::textValue("dataFilePath").value_or(""), file);
    EXPECT_EQ(AppSettings::textList("recentDataFiles").first(), file);
}

TEST_F(DataFiles, CloseEmptiesTheStoreButKeepsTheDocumentPath)
{
    makeAccount("Checking");
    // The spy is attached after the account is made, so it counts only what closing sends: one
    // signal.
    QSignalSpy opened(store.get(), &AppStore::fileOpenChanged);
    closeFile(*store);
    EXPECT_FALSE(store->fileOpen());
    EXPECT_EQ(store->db(), nullptr);
    EXPECT_TRUE(store->accounts().isEmpty());
    EXPECT_EQ(store->dataPath(), path("Books.vsm"));
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(DataFiles, UnsavedTypingIsProtectedUnlessTheUserDiscardsIt)
{
    {
        Database other(path("Other.vsm"));
        other.migrate();
    }
    store->editorDirty = true;
    // The number is the position of the button in the alert, counted from 0.
    prompts.answerAlert(0); // Keep Editing
    open(*store, path("Other.vsm"), false);
    EXPECT_EQ(store->dataPath(), path("Books.vsm"));
    // The flag has to survive the refusal, or the next open would drop the typing without asking.
    EXPECT_TRUE(store->editorDirty);
    EXPECT_EQ(prompts.askedAlerts.last().message, "You have a transaction that hasn't been saved.");

    prompts.answerAlert(1); // Discard and Continue
    open(*store, path("Other.vsm"), false);
    EXPECT_EQ(store->dataPath(), path("Other.vsm"));
    EXPECT_FALSE(store->editorDirty);
}

TEST(FileNames, ExtensionRuleForProtectedAndPlainFiles)
{
    struct Case {
        const char* chosen;
        bool isProtected;
        const char* expected;
    };
    // A protected file keeps .vsm or .QZRT and has another extension replaced, so Books.sqlite
    // becomes Books.vsm. A plain file keeps the extension it has and gets .vsm only when there is
    // none. The rule works on the path's text alone; the folder /d need not exist.
    const Case cases[] = {
        {"/d/Books", true, "/d/Books.vsm"},
        {"/d/Books.sqlite", true, "/d/Books.vsm"},
        {"/d/Books.QZRT", true, "/d/Books.QZRT"},
        {"/d/Books.sqlite", false, "/d/Books.sqlite"},
        {"/d/Books", false, "/d/Books.vsm"},
        {"/d/Books.vsm", true, "/d/Books.vsm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileURL(c.chosen, c.isProtected), c.expected) << c.chosen;
}

} // namespace

// The older program kept its preferences in an INI file, where every value is text.
TEST(LegacySettings, EveryValueIsCopiedWithTheTypeItIsReadAs)
{
    // Has to come first, since the copy below writes into the application's settings.
    const test::ScratchSettings scratch;
    QTemporaryDir dir;
    // As the older program's settings wrote it: every value a text.
    writeFile(dir.filePath("Orvandel.conf"),
        "[General]\nbackupsKept=10\nscheduleLookaheadDays=60\nsmartCategories=false\n"
        "hideZeroBalances=true\nsidebarWidth=212.5\ncurrencyCode=EUR\ndataFilePath=/home/me/2024\n"
        "selectedThemeID=12345\nrecentDataFiles=/home/me/Books.vsm\nlastScreen=account:7\n");
    const QSettings older(dir.filePath("Orvandel.conf"), QSettings::IniFormat);
    // Makes sure that the source really delivers text; with typed values the conversions below
    // would prove nothing.
    ASSERT_EQ(older.value("backupsKept").typeId(), QMetaType::QString);

    LegacySettings::copy(older);

    EXPECT_EQ(AppSettings::backupsKept(), 10);
    EXPECT_EQ(AppSettings::scheduleDays(), 60);
    EXPECT_FALSE(AppSettings::smartCategories());
    EXPECT_EQ(AppSettings::boolValue("hideZeroBalances"), true);
    EXPECT_EQ(AppSettings::value("sidebarWidth").toDouble(), 212.5);
    EXPECT_EQ(AppSettings::currencyCode(), "EUR");
    // These two look like numbers, at least in part, but are read as text and must arrive as text,
    // unlike backupsKept, which has to arrive as the number 10.
    EXPECT_EQ(AppSettings::textValue("dataFilePath"), "/home/me/2024");
    EXPECT_EQ(AppSettings::textValue("selectedThemeID"), "12345");
    // A list with one entry is stored in an INI file as a plain value, so it has to come back as a
    // list of one.
    EXPECT_EQ(AppSettings::textList("recentDataFiles"), QStringList {"/home/me/Books.vsm"});
    EXPECT_EQ(AppSettings::textValue("lastScreen"), "account:7");
}
