/*
 * Drives storing, describing, copying out and removing attachments against a real data file, with
 * the user's answers to panels and alerts scripted through prompts. SetUp makes one transaction
 * and one scheduled series, the two kinds of owner. Bytes go in through attachFile, or through
 * storeRaw when a real file couldn't carry the name, and come back through attachmentInfo,
 * attachmentTempCopy or saveAttachmentCopy. The store's errorMessage is what tells a failure from
 * a call that had nothing to do.
 */
#include "document/Attachments.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "store/AppStore.h"

#include "support/StoreFixture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace vesmor;
using test::readAll;
using test::writeFile;

namespace {

// lstat reports on a symbolic link itself, not on its target. The mask keeps the set-uid, set-gid
// and sticky bits along with the permissions, so a stray one also fails a comparison with 0700. A
// path that can't be examined gives 0, which matches none of the expected modes.
mode_t modeOf(const QString& path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

class Attachments : public test::StoreFixture {
protected:
    void SetUp() override
    {
        // Has to come first: the lines below already use the store.
        StoreFixture::SetUp();
        account = makeAccount("Checking");
        txn = makeTxn(account, "2025-03-01", -1250, "Hardware Store");
        schedule = store->db()->run(
            "INSERT INTO scheduled(account_id, payee, start_date) VALUES (?, 'Rent', '2025-01-01')",
            {account});
    }

    // Stores an attachment straight into the file, for names no real file could have.
    void storeRaw(qint64 id, const QString& nameExpression, const QByteArray& bytes)
    {
        // The name is spliced in as SQL, not bound, so a caller can build it inside SQLite, as in
        // 'a' || char(0) || 'b.txt', and must bring its own quotes. OR REPLACE lets a loop store
        // one name after another for the same transaction.
        store->db()->run("INSERT OR REPLACE INTO attachments(txn_id, name, size, added, data) VALUES (?, "
                + nameExpression + ", ?, '2025-01-01', ?)",
            {id, qint64(bytes.size()), bytes});
    }

    qint64 account = 0;
    qint64 txn = 0;
    qint64 schedule = 0;
};

TEST_F(Attachments, AttachReplaceDescribeAndRemove)
{
    // Pins the date that ends up in the added column, which is compared below.
    DateUtil::setClockForTesting([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 0)); });
    writeFile(path("receipt.pdf"), "%PDF-1.4 receipt");
    writeFile(path("better.png"), "\x89PNG picture");

    ASSERT_TRUE(attachFile(*store, path("receipt.pdf"), txn, AttachmentOwner::transaction));
    // 16 is the byte count of the text written above: 8 for "%PDF-1.4", 1 for the space, 7 for
    // "receipt".
    EXPECT_EQ(
        attachmentInfo(*store, txn, AttachmentOwner::transaction), (AttachmentInfo {"receipt.pdf", 16}));
    EXPECT_TRUE(store->attachedTxnIDs().contains(txn));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM attachments WHERE added = '2025-03-05'"), 1);

    ASSERT_TRUE(attachFile(*store, path("better.png"), txn, AttachmentOwner::transaction));
    // The escape ends at the P, which is no hex digit, so \x89 is one byte: 1 + 3 + 1 + 7 = 12.
    EXPECT_EQ(attachmentInfo(*store, txn, AttachmentOwner::transaction), (AttachmentInfo {"better.png", 12}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM attachments"), 1);
    EXPECT_TRUE(store->attachedTxnIDs().contains(txn));

    // The two owners keep their own tables.
    ASSERT_TRUE(attachFile(*store, path("receipt.pdf"), schedule, AttachmentOwner::schedule));
    EXPECT_TRUE(store->attachedScheduleIDs().contains(schedule));
    EXPECT_EQ(attachmentInfo(*store, schedule, AttachmentOwner::schedule)->name, "receipt.pdf");

    // The two ids come from different tables and may be the same number, so a removal that mixed
    // up the tables would show in the schedule checks below.
    removeAttachment(*store, txn, AttachmentOwner::transaction);
    EXPECT_EQ(attachmentInfo(*store, txn, AttachmentOwner::transaction), std::nullopt);
    EXPECT_FALSE(store->attachedTxnIDs().contains(txn));
    EXPECT_TRUE(store->attachedScheduleIDs().contains(schedule));
    DateUtil::setClockForTesting({});
}

// An empty file still counts as an attachment, with size 0 instead of no info. The failed attach
// of a file that was not written must leave the earlier one in place.
TEST_F(Attachments, AnEmptyFileIsStoredAndAnUnreadableOneReported)
{
    writeFile(path("empty.txt"), "");
    EXPECT_TRUE(attachFile(*store, path("empty.txt"), txn, AttachmentOwner::transaction));
    EXPECT_EQ(attachmentInfo(*store, txn, AttachmentOwner::transaction), (AttachmentInfo {"empty.txt", 0}));

    EXPECT_FALSE(attachFile(*store, path("gone.pdf"), txn, AttachmentOwner::transaction));
    EXPECT_EQ(store->errorMessage().value_or(""), "Vesmor couldn't read “gone.pdf”.");
    EXPECT_EQ(attachmentInfo(*store, txn, AttachmentOwner::transaction)->name, "empty.txt");
}

// The limit is inclusive: 25 × 1024 × 1024 = 26214400 bytes pass, and one byte more is refused as
// soon as the file is chosen.
TEST_F(Attachments, TheSizeLimitIs25MegabytesExactly)
{
    struct Case {
        const char* name;
        qint64 size;
        bool accepted;
    };
    for (const Case c : {Case {"exact.pdf", 26214400, true}, Case {"bigger.pdf", 26214401, false}}) {
        SCOPED_TRACE(c.name);
        QFile file(path(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sets the length without holding 25 MB in memory.
        ASSERT_TRUE(file.resize(c.size));
        file.close();
        store->setErrorMessage(std::nullopt);
        prompts.answerOpen(path(c.name));
        const auto chosen = chooseAttachmentFile(*store);
        EXPECT_EQ(chosen.has_value(), c.accepted);
        if (c.accepted)
            EXPECT_EQ(store->errorMessage(), std::nullopt);
        else
            EXPECT_EQ(store->errorMessage().value_or(""),
                "“bigger.pdf” is larger than 25 MB, which is too big to keep inside your Vesmor file.");
    }
    ASSERT_FALSE(prompts.askedPanels.isEmpty());
    EXPECT_EQ(prompts.askedPanels[0].title, "Choose a File to Attach");
    EXPECT_EQ(
        prompts.askedPanels[0].message, "A receipt or other document: PDF, picture, Word file and so on.");
    EXPECT_EQ(prompts.askedPanels[0].prompt, "Attach");

    // Both queued answers were used up in the loop, so this panel counts as cancelled.
    EXPECT_EQ(chooseAttachmentFile(*store), std::nullopt) << "cancelled";
}

TEST_F(Attachments, RemovalIsConfirmedWithTheOwnersWording)
{
    writeFile(path("lease.pdf"), "lease");
    attachFile(*store, path("lease.pdf"), txn, AttachmentOwner::transaction);
    attachFile(*store, path("lease.pdf"), schedule, AttachmentOwner::schedule);

    // Answers are positions in the button list: 1 is Cancel, 0 further down is Remove.
    prompts.answerAlert(1);
    confirmRemoveAttachment(*store, schedule, AttachmentOwner::schedule);
    ASSERT_EQ(prompts.askedAlerts.size(), 1);
    EXPECT_EQ(prompts.askedAlerts[0].message, "Remove the attachment “lease.pdf”?");
    EXPECT_EQ(prompts.askedAlerts[0].informativeText,
        "The file is taken off this scheduled series. Transactions already entered keep their own copy. "
        "Your original copy, if you still have it, isn't touched.");
    EXPECT_EQ(prompts.askedAlerts[0].buttons, (QStringList {"Remove", "Cancel"}));
    EXPECT_TRUE(attachmentInfo(*store, schedule, AttachmentOwner::schedule));

    prompts.answerAlert(0);
    confirmRemoveAttachment(*store, txn, AttachmentOwner::transaction);
    EXPECT_EQ(prompts.askedAlerts[1].informativeText,
        "The file is taken out of your Vesmor file. Your original copy, if you still have it, isn't touched. "
        "This cannot be undone.");
    EXPECT_FALSE(attachmentInfo(*store, txn, AttachmentOwner::transaction));

    // Nothing attached: nothing is asked.
    confirmRemoveAttachment(*store, txn, AttachmentOwner::transaction);
    EXPECT_EQ(prompts.askedAlerts.size(), 2);
}

// The name in the data file may hold separators, dots or a NUL. Slashes and NULs are expected to
// become "-", so "../../escape.sh" turns into "..-..-escape.sh", while an empty name, "." and ".."
// can't name a file and fall back to "Attachment".
TEST_F(Attachments, TemporaryCopiesStayInsideTheirPrivateFolder)
{
    struct Case {
        QString nameExpression;
        QString fileName;
    };
    const Case cases[] = {
        {"'receipt.pdf'", "receipt.pdf"},
        {"'scans/march/receipt.pdf'", "scans-march-receipt.pdf"},
        {"'../../escape.sh'", "..-..-escape.sh"},
        {"'/'", "-"},
        {"''", "Attachment"},
        {"'.'", "Attachment"},
        {"'..'", "Attachment"},
        {"'a' || char(0) || 'b.txt'", "a-b.txt"},
    };
    const QString base = attachmentTempFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameExpression.toStdString());
        storeRaw(txn, c.nameExpression, "bytes of the file");
        const auto copy = attachmentTempCopy(*store, txn, AttachmentOwner::transaction);
        ASSERT_TRUE(copy) << store->errorMessage().value_or("").toStdString();
        const QFileInfo info(*copy);
        EXPECT_EQ(info.fileName(), c.fileName);
        // Two steps up from the copy must be the base exactly: the file sits in a folder of its
        // own directly below it. A name followed as a path would end up at another depth.
        EXPECT_EQ(QFileInfo(info.absolutePath()).absolutePath(), base);
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(readAll(*copy), "bytes of the file");
        // Folders and file are open to their owner alone, whatever the umask of the test run.
        EXPECT_EQ(modeOf(base), 0700u);
        EXPECT_EQ(modeOf(info.absolutePath()), 0700u);
        EXPECT_EQ(modeOf(*copy), 0600u);
    }
    // Each copy gets a folder of its own.
    storeRaw(txn, "'twice.pdf'", "x");
    const auto first = attachmentTempCopy(*store, txn, AttachmentOwner::transaction);
    const auto second = attachmentTempCopy(*store, txn, AttachmentOwner::transaction);
    ASSERT_TRUE(first && second);
    EXPECT_NE(QFileInfo(*first).absolutePath(), QFileInfo(*second).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(*first));

    // No attachment is not an error: no copy comes back and no message is set.
    EXPECT_EQ(attachmentTempCopy(*store, schedule, AttachmentOwner::schedule), std::nullopt);
    EXPECT_EQ(store->errorMessage(), std::nullopt);
}

TEST_F(Attachments, ALinkInPlaceOfTheCopiesFolderIsNeverFollowed)
{
    storeRaw(txn, "'note.txt'", "private");
    // Shows that the copy works while the folder is a real one, so the refusal below comes from
    // the link.
    ASSERT_TRUE(attachmentTempCopy(*store, txn, AttachmentOwner::transaction));

    const QString base = attachmentTempFolder();
    // The link can't be made while something still has that name.
    ASSERT_TRUE(QDir(base).removeRecursively());
    QDir().mkpath(path("elsewhere"));
    writeFile(path("elsewhere/keep.txt"), "keep");
    ASSERT_TRUE(QFile::link(path("elsewhere"), base));

    EXPECT_EQ(attachmentTempCopy(*store, txn, AttachmentOwner::transaction), std::nullopt);
    ASSERT_TRUE(store->errorMessage().has_value());
    EXPECT_TRUE(store->errorMessage()->contains("is not a private folder of yours"))
        << store->errorMessage()->toStdString();
    // A copy written through the link would turn up in this listing.
    EXPECT_EQ(
        QDir(path("elsewhere")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList {"keep.txt"});
    // Deletes the link, not the folder behind it, and frees the name again.
    QFile::remove(base);
}

TEST_F(Attachments, SavingACopyWritesTheBytesButNeverOverTheOpenFile)
{
    storeRaw(txn, "'scans/receipt.pdf'", "%PDF receipt");
    prompts.answerSave(path("Saved receipt.pdf"));
    saveAttachmentCopy(*store, txn, AttachmentOwner::transaction);
    ASSERT_EQ(prompts.askedPanels.size(), 1);
    EXPECT_EQ(prompts.askedPanels[0].title, "Save a Copy of the Attachment");
    EXPECT_EQ(prompts.askedPanels[0].proposedName, "scans-receipt.pdf");
    EXPECT_EQ(readAll(path("Saved receipt.pdf")), "%PDF receipt");
    EXPECT_EQ(store->errorMessage(), std::nullopt);

    prompts.answerSave(path("Books.vsm"));
    saveAttachmentCopy(*store, txn, AttachmentOwner::transaction);
    EXPECT_EQ(store->errorMessage().value_or(""),
        "The copy can't be saved over the open data file. Choose another name or folder.");
    // Checked through the open connection and on disk: a database file starts with this header,
    // while an overwritten one would start with "%PDF".
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 1);
    EXPECT_TRUE(readAll(path("Books.vsm")).startsWith("SQLite format 3"));
}

TEST_F(Attachments, WithoutAnOpenFileNothingHappens)
{
    writeFile(path("receipt.pdf"), "x");
    // Stored before closing, so that the empty results below come from the closed file and not
    // from a missing attachment.
    attachFile(*store, path("receipt.pdf"), txn, AttachmentOwner::transaction);
    closeFile(*store);
    EXPECT_EQ(attachmentInfo(*store, txn, AttachmentOwner::transaction), std::nullopt);
    EXPECT_FALSE(attachFile(*store, path("receipt.pdf"), txn, AttachmentOwner::transaction));
    EXPECT_EQ(attachmentTempCopy(*store, txn, AttachmentOwner::transaction), std::nullopt);
    removeAttachment(*store, txn, AttachmentOwner::transaction);
    confirmRemoveAttachment(*store, txn, AttachmentOwner::transaction);
    saveAttachmentCopy(*store, txn, AttachmentOwner::transaction);
    EXPECT_TRUE(prompts.askedAlerts.isEmpty());
    EXPECT_TRUE(prompts.askedPanels.isEmpty());
    EXPECT_EQ(store->errorMessage(), std::nullopt);
}

} // namespace
