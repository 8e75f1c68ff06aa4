#include "document/DataFiles.h"

#include "database/Database.h"
#include "document/Backups.h"
#include "document/Leftovers.h"
#include "document/PasswordPrompt.h"
#include "document/Protection.h"
#include "document/SessionSnapshot.h"
#include "files/DocCrypto.h"
#include "files/WorkFolders.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "store/UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace vesmor {

namespace {

const QString kDataFilePath = QStringLiteral("dataFilePath");
const QString kRecentDataFiles = QStringLiteral("recentDataFiles");
const QString kLegacyCopied = QStringLiteral("legacyOrvandelSettingsCopied");
constexpr int kRecentLimit = 8;
constexpr qint64 kOurApplicationId = 0x515A5254;

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The canonical form of a path, also for a file that does not exist yet: its folder resolved,
// its name kept.
QString canonicalPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath(
        (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName());
}

const char* kStillImporting = "Vesmor is still importing. Try again in a moment.";

// A readable file that does not begin as every SQLite database does, with these 16 bytes. One
// that cannot be read is left to the opening, which says why.
bool isNoDatabase(const QString& path)
{
    QFile file(path);
    static const QByteArray header("SQLite format 3", 16);
    return file.open(QIODevice::ReadOnly) && file.read(header.size()) != header;
}

bool hasNoTables(Database& db)
{
    return db.query<qint64>("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'", {},
                 [](const Database::Row& row) { return row.int64(0); })
               .value(0)
        == 0;
}

// Open never makes a new book: an empty file becomes one only when the user says so.
bool agreeToStartEmptyFile(AppStore& store, const QString& fileName)
{
    const int answer = store.prompts().alert({quoted(fileName) + QStringLiteral(" is empty."),
        QStringLiteral(
            "It holds no Vesmor data. Vesmor can make it a new, empty data file, or leave it as it is."),
        {QStringLiteral("Make New Data File"), QStringLiteral("Cancel")}, UserPrompts::AlertStyle::warning});
    return answer == 0;
}

} // namespace

std::optional<QString> unopenableFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return quoted(info.fileName())
            + QStringLiteral(" was not found. It may have been moved, renamed or deleted.");
    }
    // Reading a pipe or a device would wait for its writer, perhaps forever.
    if (!info.isFile())
        return quoted(info.fileName()) + QStringLiteral(" is not an ordinary file, so it can't be opened.");
    return std::nullopt;
}

QString openedMessage(const QString& fileName, bool readOnly)
{
    QString message = QStringLiteral("Opened ") + fileName + QStringLiteral(".");
    if (readOnly)
        message += QStringLiteral(" It is read-only, so you can look at it but not change it.");
    return message;
}

bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return canonicalPath(a) == canonicalPath(b);
}

bool isOpenFile(const AppStore& store, const QString& path)
{
    if (!store.fileOpen())
        return false;
    return sameFile(path, store.dataPath()) || sameFile(path, store.workPath());
}

bool confirmDiscardEditing(AppStore& store, DiscardReason reason)
{
    store.landCommitsBeside();
    if (!store.editorDirty)
        return true;
    store.prompts().activateApplication();
    const QString when = reason == DiscardReason::quitting ? QStringLiteral("If you quit now")
        : reason == DiscardReason::closingEditor           ? QStringLiteral("If you close the editor now")
                                                           : QStringLiteral("If you open another file now");
    const int choice
        = store.prompts().alert({QStringLiteral("You have a transaction that hasn't been saved."),
            when
                + QStringLiteral(", the changes you just typed will be lost. "
                                 "Choose Keep Editing to go back and save it first."),
            {QStringLiteral("Keep Editing"), QStringLiteral("Discard and Continue")},
            UserPrompts::AlertStyle::warning});
    if (choice != 1)
        return false;
    store.editorDirty = false;
    return true;
}

QString defaultDatabasePath()
{
    static const QString path = [] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/Orvandel");
        QDir().mkpath(folder);
        return folder + QStringLiteral("/orvandel.sqlite");
    }();
    return path;
}

QString startupPath()
{
    LegacySettings::run();
    const QString remembered = AppSettings::textValue(kDataFilePath).value_or(QString());
    if (!remembered.isEmpty() && QFileInfo(remembered).isFile())
        return remembered;
    return defaultDatabasePath();
}

void rememberFile(AppStore& store, const QString& path)
{
    // Each write rewrites and flushes the preferences file; every start opens the file it
    // remembered, so a value already held is not written again.
    if (AppSettings::textValue(kDataFilePath) != path)
        AppSettings::setValue(kDataFilePath, path);
    const QStringList held = AppSettings::textList(kRecentDataFiles);
    QStringList recent = held;
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentLimit)
        recent.removeLast();
    if (recent != held)
        AppSettings::setValue(kRecentDataFiles, recent);
    store.announceChange();
}

QStringList recentFiles()
{
    QStringList files;
    for (const QString& path : AppSettings::textList(kRecentDataFiles)) {
        if (QFileInfo(path).isFile())
            files << path;
    }
    const QString standard = defaultDatabasePath();
    if (!files.contains(standard) && QFileInfo(standard).isFile())
        files << standard;
    return files;
}

QString dataFileName(const AppStore& store)
{
    if (sameFile(store.dataPath(), defaultDatabasePath()))
        return fileDisplayName(store.dataPath());
    QString name = QFileInfo(store.dataPath()).completeBaseName();
    // A protected copy is named "… (Protected)" already; the title says it once.
    if (store.isProtected() && !name.endsWith(QStringLiteral("(Protected)"), Qt::CaseInsensitive))
        name += QStringLiteral(" (Password Protected)");
    return name;
}

QString fileDisplayName(const QString& path)
{
    if (sameFile(path, defaultDatabasePath()))
        return QStringLiteral("Vesmor (standard file)");
    return QFileInfo(path).fileName();
}

void clearLoadedData(AppStore& store)
{
    store.setAccounts({});
    store.setImportChecks({});
    store.setCategoryNames({});
    store.setRecentCategories({});
    store.setPayeeNames({});
    store.setIncomeCategories({});
    store.setCopiedDraft(nullptr);
    store.setReconcile(std::nullopt);
    store.bumpRevision();
}

QString fileURL(const QString& path, bool isProtected)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    const QString withoutSuffix
        = info.suffix().isEmpty() ? path : path.left(path.size() - info.suffix().size() - 1);
    if (isProtected) {
        if (suffix == QLatin1String("vsm") || suffix == QLatin1String("qzrt"))
            return path;
        return withoutSuffix + QStringLiteral(".vsm");
    }
    return info.suffix().isEmpty() ? path + QStringLiteral(".vsm") : path;
}

void checkIsDataFile(Database& db, const QString& fileName)
{
    try {
        if (!hasNoTables(db))
            db.query<qint64>(
                "SELECT COUNT(*) FROM accounts", {}, [](const Database::Row& row) { return row.int64(0); });
    } catch (const Database::Error& error) {
        throw UserError(quoted(fileName) + QStringLiteral(" is not a Vesmor data file. (") + error.reason()
            + QStringLiteral(")"));
    }
    // Another program's SQLite file carries its own stamp; migrating it would stamp it as ours.
    const qint64 applicationId = db.query<qint64>("PRAGMA application_id", {}, [](const Database::Row& row) {
                                       return row.int64(0);
                                   }).value(0);
    if (applicationId != 0 && applicationId != kOurApplicationId) {
        throw UserError(quoted(fileName)
            + QStringLiteral(" is not a Vesmor data file. (It belongs to another program.)"));
    }
}

void open(AppStore& store, const QString& path, bool creating)
{
    store.prompts().activateApplication();
    if (store.isImporting()) {
        store.setErrorMessage(QString::fromUtf8(kStillImporting));
        return;
    }
    const QString fileName = fileDisplayName(path);
    if (creating) {
        if (!confirmDiscardEditing(store))
            return;
    } else {
        if (isOpenFile(store, path)) {
            store.setStatusMessage(quoted(fileName) + QStringLiteral(" is open."));
            return;
        }
        if (!confirmDiscardEditing(store))
            return;
        if (const std::optional<QString> problem = unopenableFile(path)) {
            store.setErrorMessage(*problem);
            return;
        }
        removeLeftoversBeside(path);
        if (DocCrypto::isEncrypted(path)) {
            openProtected(store, path);
            return;
        }
        if (QFileInfo(path).size() == 0) {
            if (!agreeToStartEmptyFile(store, fileName))
                return;
        } else if (isNoDatabase(path)) {
            store.setErrorMessage(
                quoted(fileName) + QStringLiteral(" is not a Vesmor data file. (It is not a database.)"));
            return;
        }
    }
    std::unique_ptr<Database> database;
    try {
        database = std::make_unique<Database>(path);
        if (!creating) {
            checkIsDataFile(*database, fileName);
            // A database without a single table holds no data, like an empty file: it becomes a
            // book only when the user says so (an empty file was asked about above).
            if (QFileInfo(path).size() > 0 && hasNoTables(*database)) {
                if (!agreeToStartEmptyFile(store, fileName))
                    return;
                // Agreed, it starts as a new book: a version stamped without tables means nothing.
                database->exec(QStringLiteral("PRAGMA user_version = 0;"));
            }
        }
        database->migrate();
        prepareConnection(*database);
    } catch (const UserError& error) {
        store.setErrorMessage(error.message());
        return;
    }
    if (!settleCurrentFile(store))
        return;
    adoptOpenedFile(store, std::move(database), path, path, nullptr);
    if (creating)
        store.setStatusMessage(QStringLiteral("Created ") + fileName + QStringLiteral("."));
    else
        store.setStatusMessage(openedMessage(fileName, !QFileInfo(path).isWritable()));
}

bool settleCurrentFile(AppStore& store)
{
    if (!store.fileOpen())
        return true;
    return backUpAndSaveBeforeLeaving(store);
}

void adoptOpenedFile(AppStore& store, std::unique_ptr<Database> database, const QString& document,
    const QString& work, std::unique_ptr<DocCrypto> crypto)
{
    const QString previousWork = store.docCrypto() ? store.workPath() : QString();
    store.setDatabase(std::move(database));
    setDocumentState(store, document, work, std::move(crypto));
    store.reload();
    store.cancelAutosave();
    store.setIsDirty(false);
    takeSessionSnapshot(store);
    if (!previousWork.isEmpty())
        WorkFolders::removeContaining(previousWork);
}

void newDataFile(AppStore& store)
{
    if (store.isImporting() || !confirmDiscardEditing(store))
        return;
    UserPrompts::FilePanel panel;
    panel.title = QStringLiteral("New Vesmor File");
    panel.message = QStringLiteral("Choose where to save the new, empty data file.");
    panel.proposedName = QStringLiteral("Vesmor.vsm");
    panel.startFolder = documentsFolder();
    panel.protectCheckbox = true;
    const auto choice = store.prompts().chooseSaveLocation(panel);
    if (!choice)
        return;
    const QString target = fileURL(choice->path, choice->protect);
    const QString fileName = QFileInfo(target).fileName();
    if (isOpenFile(store, target)) {
        store.setErrorMessage(QStringLiteral("That file is already open."));
        return;
    }
    if (target != choice->path && QFileInfo::exists(target)) {
        const int answer = store.prompts().alert({quoted(fileName)
                + QStringLiteral(" already exists. Replace it?"),
            QStringLiteral("Its contents will be overwritten."),
            {QStringLiteral("Replace"), QStringLiteral("Cancel")}, UserPrompts::AlertStyle::warning, true});
        if (answer != 0)
            return;
    }
    if (!choice->protect) {
        QFile::remove(target);
        QFile::remove(target + QStringLiteral("-wal"));
        QFile::remove(target + QStringLiteral("-shm"));
        open(store, target, true);
        return;
    }
    const auto password = PasswordPrompt::askNew(
        store.prompts(), QStringLiteral("Password for ") + quoted(fileName), QStringLiteral("Create"));
    if (password)
        createProtected(store, target, *password);
}

void openDataFile(AppStore& store)
{
    if (store.isImporting()) {
        store.setErrorMessage(QString::fromUtf8(kStillImporting));
        return;
    }
    if (!confirmDiscardEditing(store))
        return;
    UserPrompts::FilePanel panel;
    panel.title = QStringLiteral("Open Vesmor File");
    panel.message
        = QStringLiteral("Choose a Vesmor data file (.vsm, .qzrt or .sqlite; with or without a password).");
    panel.startFolder = documentsFolder();
    if (const auto path = store.prompts().chooseFileToOpen(panel))
        open(store, *path, false);
}

void closeFile(AppStore& store)
{
    if (!store.fileOpen() || store.isImporting() || !confirmDiscardEditing(store))
        return;
    if (!backUpAndSaveBeforeLeaving(store) && !leaveUnsavedChanges(store, store.quitting))
        return;
    discardSessionSnapshot(store);
    const QString previousWork = store.docCrypto() ? store.workPath() : QString();
    store.setDatabase(nullptr);
    store.setWorkPath(QString());
    store.setDocCrypto(nullptr);
    setContainerHold(store, nullptr);
    store.setIsProtected(false);
    store.cancelAutosave();
    if (!previousWork.isEmpty())
        WorkFolders::removeContaining(previousWork);
    clearLoadedData(store);
    store.setStatusMessage(QString());
}

void prepareConnection(Database& db)
{
    // The page cache is sized for the whole file, within bounds, so that registers and reports of
    // a big book are served from memory instead of being read page by page again each time.
    // SQLite takes the memory only as pages are read.
    constexpr qint64 leastKiB = 64 * 1024;
    constexpr qint64 mostKiB = 256 * 1024;
    const auto pragma = [&](const char* sql) {
        return db
            .query<qint64>(
                QString::fromLatin1(sql), {}, [](const Database::Row& row) { return row.int64(0); })
            .value(0);
    };
    const qint64 fileKiB = pragma("PRAGMA page_count") * pragma("PRAGMA page_size") / 1024;
    const qint64 cacheKiB = std::clamp(fileKiB + fileKiB / 4, leastKiB, mostKiB);
    db.exec(QStringLiteral("PRAGMA cache_size = -%1;").arg(cacheKiB));
    // The first reload of a fresh connection reads every page; through a mapping of the file it
    // reads them where the system already holds them instead of copying each into a page of its
    // own. Writes still go through the journal as before. Room is left for the file to grow.
    constexpr qint64 mostMappedKiB = 2 * 1024 * 1024;
    const qint64 mappedKiB = std::clamp(2 * fileKiB, leastKiB, mostMappedKiB);
    db.exec(QStringLiteral("PRAGMA mmap_size = %1;").arg(mappedKiB * 1024));
}

namespace LegacySettings {

namespace {

// Keys whose values are texts even when they look like a number or a flag.
const QStringList kTextKeys = {QStringLiteral("dataFilePath"), QStringLiteral("backupFolderPath"),
    QStringLiteral("currencyCode"), QStringLiteral("startScreen"), QStringLiteral("lastScreen"),
    QStringLiteral("selectedThemeID"), QStringLiteral("customThemes")};
// Keys whose values are lists, which the older file gives back as one text when they hold one item.
const QStringList kListKeys = {kRecentDataFiles};

// The older preferences file keeps every value as text ("10", "true"); read back as text, a
// number or a flag would count as missing and its default would quietly take its place.
QVariant typedValue(const QString& key, const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QString)
        return stored; // a list, or a value the file kept with its type
    const QString text = stored.toString();
    if (kListKeys.contains(key))
        return QStringList {text};
    if (kTextKeys.contains(key))
        return text;
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return text == QLatin1String("true");
    bool isNumber = false;
    const qint64 integer = text.toLongLong(&isNumber);
    if (isNumber && text == QString::number(integer))
        return integer;
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    if (decimal.match(text).hasMatch())
        return text.toDouble();
    return text;
}

} // namespace

void copy(const QSettings& legacy)
{
    for (const QString& key : legacy.allKeys())
        AppSettings::setValue(key, typedValue(key, legacy.value(key)));
}

void run()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    if (AppSettings::boolValue(kLegacyCopied).value_or(false))
        return;
    const QSettings legacy(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvandel"));
    copy(legacy);
    AppSettings::setValue(kLegacyCopied, true);
}

} // namespace LegacySettings

} // namespace vesmor
