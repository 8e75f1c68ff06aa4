/*
 * Keeps one file per owner as a blob in the open database and hands out copies of it. Reading
 * gives nothing when no database is open, the row is missing or the query fails; changes run in a
 * transaction inside store.attempt, and the store is reloaded only after they succeed. Copies for
 * other programs go into a per-user temporary folder that is checked before use, and a failure
 * there travels as a UserError up to attachmentTempCopy, which shows it as the store's error
 * message.
 */
#include "document/Attachments.h"

#include "core/DateUtil.h"
#include "database/Database.h"
#include "document/DataFiles.h"
#include "files/AtomicFile.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesmor {

namespace {

struct Storage {
    QString table;
    QString key;
};

// Table and column names cannot be bound as SQL parameters, so they are spliced into the
// statements. They come only from these literals; ids, names and bytes are bound.
Storage storageOf(AttachmentOwner owner)
{
    if (owner == AttachmentOwner::schedule)
        return {QStringLiteral("schedule_attachments"), QStringLiteral("schedule_id")};
    return {QStringLiteral("attachments"), QStringLiteral("txn_id")};
}

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

struct AttachmentData {
    QString name;
    QByteArray bytes;
};

// Reads the whole file into memory. Use attachmentInfo where the name and size are enough: it
// leaves the blob alone.
std::optional<AttachmentData> attachmentData(AppStore& store, qint64 id, AttachmentOwner owner)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    const Storage storage = storageOf(owner);
    try {
        const auto rows = db->query<AttachmentData>(
            QStringLiteral("SELECT name, data FROM %1 WHERE %2 = ?").arg(storage.table, storage.key), {id},
            [](const Database::Row& row) {
                return AttachmentData {row.text(0), row.blob(1)};
            });
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first();
    } catch (const UserError&) {
        return std::nullopt;
    }
}

// The stored name is the other program's file name, but it must not lead out of the copy's
// folder or name the folder itself.
QString safeFileName(const QString& stored)
{
    QString name = stored;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    // A NUL would end the name early in the C calls that take the path.
    name.replace(QChar(0), QLatin1Char('-'));
    // Checked after the replacements: "../a.pdf" has already become "..-a.pdf" and is harmless as
    // a name, so only a name that is exactly "." or ".." or empty needs the substitute.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Attachment");
    return name;
}

// Call this straight after the failed call, since a later one may overwrite errno.
QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

[[noreturn]] void failCopy(const QString& reason)
{
    throw UserError(QStringLiteral("Vesmor couldn't write a copy of the attachment: ") + reason);
}

// Set by the first privateBase of a run or by removeAttachmentCopies, so that a later privateBase
// does not clear away copies this run has handed out.
bool purgedTemp = false;

// Copies of earlier runs go once per run. A symbolic link in the folder's place is removed,
// never followed; a folder of another user is left alone (and then refused below).
void purgeEarlierCopies(const QByteArray& base)
{
    struct stat info { };
    // lstat judges the entry itself, so a link is seen as a link with its own owner. A missing
    // folder also ends here.
    if (::lstat(base.constData(), &info) != 0 || info.st_uid != ::getuid())
        return;
    if (S_ISDIR(info.st_mode))
        QDir(QFile::decodeName(base)).removeRecursively();
    else
        ::unlink(base.constData());
}

// The folder below the temporary folder, created 0700 and checked to be a real folder of ours
// before anything is written into it.
QString privateBase()
{
    const QString path = attachmentTempFolder();
    const QByteArray base = QFile::encodeName(path);
    if (!purgedTemp) {
        purgedTemp = true;
        purgeEarlierCopies(base);
    }
    // An existing entry is no failure, as earlier copies of this run share the folder. The checks
    // below decide whether what stands there may be used.
    if (::mkdir(base.constData(), 0700) != 0 && errno != EEXIST)
        failCopy(systemReason());
    struct stat info { };
    if (::lstat(base.constData(), &info) != 0)
        failCopy(systemReason());
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        failCopy(quoted(path) + QStringLiteral(" is not a private folder of yours."));
    // 077 covers the rights of group and others: 0755 leaves 055 and is narrowed to 0700, while
    // 0700 leaves 0 and needs no change.
    if ((info.st_mode & 077) != 0 && ::chmod(base.constData(), 0700) != 0)
        failCopy(systemReason());
    return path;
}

// Creates the file new (never through an existing name or link), readable by this user only.
void writeNewFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        failCopy(systemReason());
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // One write may take only part of the bytes: if 4 of 10 are taken, data moves on by 4 and 6
    // are left. An empty attachment skips the loop and gives an empty file.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        // A signal came before anything was written, so the same bytes are tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Taken before close and unlink, which may change errno.
            const QString reason = systemReason();
            ::close(fd);
            ::unlink(name.constData());
            failCopy(reason);
        }
        data += written;
        left -= written;
    }
    // Some file systems report a failed write only at close, so the copy counts as complete only
    // after this, and is removed otherwise.
    if (::close(fd) != 0) {
        const QString reason = systemReason();
        ::unlink(name.constData());
        failCopy(reason);
    }
}

} // namespace

void removeAttachmentCopies()
{
    // The folder is emptied right here, so the next privateBase has only to create it again.
    purgedTemp = true;
    purgeEarlierCopies(QFile::encodeName(attachmentTempFolder()));
}

QString attachmentTempFolder()
{
    // The temporary folder may be shared by every user of the machine, so the folder is per user.
    return QDir::tempPath() + QStringLiteral("/VesmorAttachments-") + QString::number(::getuid());
}

std::optional<AttachmentInfo> attachmentInfo(AppStore& store, qint64 id, AttachmentOwner owner)
{
    Database* db = store.db();
    if (!db)
        return std::nullopt;
    const Storage storage = storageOf(owner);
    try {
        const auto rows = db->query<AttachmentInfo>(
            QStringLiteral("SELECT name, size FROM %1 WHERE %2 = ?").arg(storage.table, storage.key), {id},
            [](const Database::Row& row) {
                return AttachmentInfo {row.text(0), row.int64(1)};
            });
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first();
    } catch (const UserError&) {
        return std::nullopt;
    }
}

std::optional<QString> chooseAttachmentFile(AppStore& store)
{
    UserPrompts::FilePanel panel;
    panel.title = QStringLiteral("Choose a File to Attach");
    panel.message = QStringLiteral("A receipt or other document: PDF, picture, Word file and so on.");
    panel.prompt = QStringLiteral("Attach");
    const auto chosen = store.prompts().chooseFileToOpen(panel);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    const QFileInfo info(*chosen);
    // The limit is 26,214,400 bytes, and a file of exactly that size passes. A path that does not
    // exist is returned as chosen, and attachFile reports it as unreadable.
    if (info.exists() && info.size() > kAttachmentSizeLimit) {
        store.setErrorMessage(quoted(info.fileName())
            + QStringLiteral(" is larger than 25 MB, which is too big to keep inside your Vesmor file."));
        return std::nullopt;
    }
    return chosen;
}

bool attachFile(AppStore& store, const QString& path, qint64 id, AttachmentOwner owner)
{
    Database* db = store.db();
    if (!db)
        return false;
    // Only the last part of the path is stored: "/docs/bill.pdf" is kept as "bill.pdf".
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    // A pipe or a device would be read until it ends, perhaps never.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        store.setErrorMessage(QStringLiteral("Vesmor couldn't read ") + quoted(name) + QLatin1Char('.'));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got, even after a read error. Without this check a truncated
    // file could be stored as if it were whole.
    if (file.error() != QFileDevice::NoError) {
        store.setErrorMessage(QStringLiteral("Vesmor couldn't read ") + quoted(name) + QLatin1Char('.'));
        return false;
    }
    const Storage storage = storageOf(owner);
    // The size gets a column of its own so that attachmentInfo can tell it without touching the
    // data.
    const bool stored = store.attempt([&] {
        Database::Transaction tx(*db);
        db->run(QStringLiteral("INSERT OR REPLACE INTO %1(%2, name, size, added, data) VALUES (?,?,?,?,?)")
                    .arg(storage.table, storage.key),
            {id, name, qint64(bytes.size()), DateUtil::todayISO(), bytes});
        tx.commit();
    });
    if (!stored)
        return false;
    store.reload();
    return true;
}

// Deletes without a question; confirmRemoveAttachment is the way in that asks first.
void removeAttachment(AppStore& store, qint64 id, AttachmentOwner owner)
{
    Database* db = store.db();
    if (!db)
        return;
    const Storage storage = storageOf(owner);
    const bool removed = store.attempt([&] {
        Database::Transaction tx(*db);
        db->run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(storage.table, storage.key), {id});
        tx.commit();
    });
    if (removed)
        store.reload();
}

void confirmRemoveAttachment(AppStore& store, qint64 id, AttachmentOwner owner)
{
    // The question names the file, so with no attachment to name nothing is asked.
    const auto info = attachmentInfo(store, id, owner);
    if (!info)
        return;
    const QString explanation = owner == AttachmentOwner::schedule
        ? QStringLiteral(
            "The file is taken off this scheduled series. Transactions already entered keep their "
            "own copy. Your original copy, if you still have it, isn't touched.")
        : QStringLiteral(
            "The file is taken out of your Vesmor file. Your original copy, if you still have it, "
            "isn't touched. This cannot be undone.");
    const int answer = store.prompts().alert(
        {QStringLiteral("Remove the attachment ") + quoted(info->name) + QLatin1Char('?'), explanation,
            {QStringLiteral("Remove"), QStringLiteral("Cancel")}, UserPrompts::AlertStyle::warning, true});
    // The answer is the position of the button: 0 is Remove, and anything else leaves the
    // attachment in place.
    if (answer == 0)
        removeAttachment(store, id, owner);
}

std::optional<QString> attachmentTempCopy(AppStore& store, qint64 id, AttachmentOwner owner)
{
    const auto attachment = attachmentData(store, id, owner);
    if (!attachment)
        return std::nullopt;
    try {
        // A new folder for each copy lets two attachments called "receipt.pdf" both keep their
        // name, which the other program may show, and keeps writeNewFile from meeting an existing
        // file.
        const QString folder
            = privateBase() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0)
            failCopy(systemReason());
        const QString path = folder + QLatin1Char('/') + safeFileName(attachment->name);
        writeNewFile(path, attachment->bytes);
        return path;
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        return std::nullopt;
    }
}

void saveAttachmentCopy(AppStore& store, qint64 id, AttachmentOwner owner)
{
    // Loaded before the panel opens, so the bytes saved are those from the time of the request.
    const auto attachment = attachmentData(store, id, owner);
    if (!attachment)
        return;
    UserPrompts::FilePanel panel;
    panel.title = QStringLiteral("Save a Copy of the Attachment");
    // A slash in the stored name would otherwise read as a folder in the proposed path.
    panel.proposedName = safeFileName(attachment->name);
    const auto choice = store.prompts().chooseSaveLocation(panel);
    if (!choice || choice->path.isEmpty())
        return;
    // Replacing the open database file under its connection would lose every later change.
    if (isOpenFile(store, choice->path)) {
        store.setErrorMessage(QStringLiteral(
            "The copy can't be saved over the open data file. Choose another name or folder."));
        return;
    }
    store.attempt([&] { AtomicFile::write(choice->path, attachment->bytes, store.dataPath()); });
}

} // namespace vesmor
