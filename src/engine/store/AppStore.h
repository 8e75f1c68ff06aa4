#pragma once

#include "core/Models.h"
#include "core/SessionRecords.h"

#include <QDate>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace vesmor {

class Database;
class DocCrypto;
class UserPrompts;
class UserError;
class BankImportModel;
class BankFileWork;
struct TxnDraft;
class StoreCaches;
struct WholeBookReading;
class BackgroundCopies;

// The one central object of the running program. It owns the connection to the open data file
// and publishes what the windows show about it; every published value has a getter and a change
// signal, and `changed()` fires after any of them changes so that every view can redraw.
// Features are free functions over the store in their own source files; they reach the
// connection through db() and report through setErrorMessage()/setStatusMessage().
class AppStore : public QObject {
    Q_OBJECT
public:
    explicit AppStore(QObject* parent = nullptr);
    ~AppStore() override;

    // Chooses and opens the start-up file. Kept apart from the constructor so that the windows
    // (or a test) can install their prompts first. Defined with the document operations it uses.
    void start();

    // --- asking the user
    UserPrompts& prompts() const;
    void setPrompts(UserPrompts* prompts); // not owned; nullptr restores "decline everything"

    // --- the open file
    Database* db() const { return db_.get(); }
    bool fileOpen() const { return fileOpen_; }
    // Makes `database` the open connection (nullptr closes it) and publishes fileOpen.
    void setDatabase(std::unique_ptr<Database> database);
    // Takes the connection away without closing it (for operations that close it themselves).
    std::unique_ptr<Database> takeDatabase();

    const QString& dataPath() const { return dataPath_; }
    void setDataPath(const QString& path);
    const QString& workPath() const { return workPath_; }
    void setWorkPath(const QString& path) { workPath_ = path; }
    DocCrypto* docCrypto() const { return docCrypto_.get(); }
    void setDocCrypto(std::unique_ptr<DocCrypto> crypto);
    bool isProtected() const { return isProtected_; }
    void setIsProtected(bool value);
    bool isDirty() const { return isDirty_; }
    void setIsDirty(bool value)
    {
        isDirty_ = value;
        if (!value)
            savedChangeMark_ = changeMark_;
    }
    // The changes of a protected file made since it was last saved, for a question that would
    // throw them away.
    quint64 unsavedChanges() const { return isDirty_ ? changeMark_ - savedChangeMark_ : 0; }
    const QString& sessionSnapshotPath() const { return sessionSnapshot_; }
    void setSessionSnapshotPath(const QString& path) { sessionSnapshot_ = path; }

    // The 4-second quiet period after the last change of a protected file.
    QTimer& autosaveTimer() { return autosave_; }
    // Copies of the open book that run off the window's thread (the opening snapshot, the day's
    // first backup).
    BackgroundCopies& backgroundCopies() { return *copies_; }
    // Writes of the document itself that run off the window's thread (the seals of a protected
    // file), in order. Never stopped, only waited for: each one holds changes.
    BackgroundCopies& documentWrites() { return *documentWrites_; }
    // Raised by every change that makes a protected file dirty, so that a save finishing in the
    // background knows whether it holds the latest change.
    quint64 changeMark() const { return changeMark_; }
    void cancelAutosave() { autosave_.stop(); }

    // --- published summary of the file (reload fills these)
    const QList<Account>& accounts() const { return accounts_; }
    void setAccounts(QList<Account> value);
    const QList<ImportCheckRow>& importChecks() const { return importChecks_; }
    void setImportChecks(QList<ImportCheckRow> value);
    const QStringList& categoryNames() const { return categoryNames_; }
    void setCategoryNames(QStringList value);
    const QStringList& recentCategories() const { return recentCategories_; }
    void setRecentCategories(QStringList value);
    const QStringList& payeeNames() const { return payeeNames_; }
    void setPayeeNames(QStringList value);
    const QSet<QString>& incomeCategories() const { return incomeCategories_; }
    void setIncomeCategories(QSet<QString> value);
    const QSet<qint64>& attachedTxnIDs() const { return attachedTxnIDs_; }
    void setAttachedTxnIDs(QSet<qint64> value);
    const QSet<qint64>& attachedScheduleIDs() const { return attachedScheduleIDs_; }
    void setAttachedScheduleIDs(QSet<qint64> value);

    int revision() const { return revision_; }
    // Raises the change counter after a committed change; runs the change hook.
    void bumpRevision();

    // --- messages
    const QString& statusMessage() const { return statusMessage_; }
    void setStatusMessage(const QString& text);
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    void setErrorMessage(const std::optional<QString>& text);

    // Runs `work`; a UserError it throws becomes the error message. True when nothing was thrown.
    template<class Work> bool attempt(Work&& work);
    // What a commit beside the window (Database::commitBeside) calls once it is through: back on
    // this thread it says why nothing was stored, when nothing was, and runs `landed` with whether
    // the change is in the file. Asked for as the commit is handed on, which marks the file
    // changed (the change hook) at once.
    std::function<void(std::optional<QString> failure)> commitLanding(
        std::function<void(bool stored)> landed);
    // Runs `work` at once, or, while a commit beside the window is on its way, after it landed, in
    // the order asked: a change made meanwhile then never holds the window until the disk is
    // through. What is still waiting when another file opens is dropped with the file it was for.
    void afterCommitsBeside(std::function<void()> work);
    // Whether a commit beside the window is on its way, or through and not yet taken in.
    bool committingBeside() const;
    // Runs `read` at once, or, while a commit beside the window is on its way, once it landed
    // (after the changes asked before it): a page's reading of the file made then would hold the
    // window until the disk is through. The readings that waited run one per pass of the events,
    // and one asked while they still wait takes its turn after them. Nothing when `owner` is gone
    // by then.
    void whenFileFree(QObject* owner, std::function<void()> read);
    // The same, one at a time: while `waiting` (the owner's) is set, a reading asked before is
    // still queued and will read what this one would, so this one is dropped.
    void whenFileFree(QObject* owner, bool& waiting, std::function<void()> read);
    // Waits for the commits beside the window and takes in their landings now, before a question
    // that looks at what is being typed: an edit whose Save was on its way is then closed, or
    // open again with the reason it failed.
    void landCommitsBeside();
    // The error's text as the user reads it: SQLite's own words for a file another process keeps
    // busy past the wait become the program's.
    QString userText(const UserError& error) const;

    // --- store-driven dialogs
    bool isImporting() const { return isImporting_; }
    void setIsImporting(bool value);
    bool showCategoryManager() const { return showCategoryManager_; }
    void setShowCategoryManager(bool value);
    bool showTagManager() const { return showTagManager_; }
    void setShowTagManager(bool value);
    bool requestQuickenImport() const { return requestQuickenImport_; }
    void setRequestQuickenImport(bool value);
    const std::shared_ptr<BankImportModel>& bankImport() const { return bankImport_; }
    void setBankImport(std::shared_ptr<BankImportModel> model);
    // The bank file being read for review beside the window, while it is.
    const std::shared_ptr<BankFileWork>& bankFileWork() const { return bankFileWork_; }
    void setBankFileWork(std::shared_ptr<BankFileWork> opening);
    const std::shared_ptr<const TxnDraft>& copiedDraft() const { return copiedDraft_; }
    void setCopiedDraft(std::shared_ptr<const TxnDraft> draft);

    QUuid activeWindowID() const { return activeWindowID_; }
    void setActiveWindowID(const QUuid& id) { activeWindowID_ = id; }
    QUuid dialogOwner() const { return dialogOwner_; }
    void updateDialogOwner();

    // --- requests between pages
    const std::optional<ReconcileSession>& reconcile() const { return reconcile_; }
    void setReconcile(const std::optional<ReconcileSession>& value);
    const std::optional<HighlightRequest>& highlightRequest() const { return highlightRequest_; }
    void setHighlightRequest(const std::optional<HighlightRequest>& value);
    std::optional<qint64> calendarReturnAccount() const { return calendarReturnAccount_; }
    void setCalendarReturnAccount(std::optional<qint64> value);
    const std::optional<InsightsReturn>& insightsReturn() const { return insightsReturn_; }
    void setInsightsReturn(const std::optional<InsightsReturn>& value);
    std::optional<qint64> homeReturnAccount() const { return homeReturnAccount_; }
    void setHomeReturnAccount(std::optional<qint64> value);
    std::optional<qint64> scheduledReturnAccount() const { return scheduledReturnAccount_; }
    void setScheduledReturnAccount(std::optional<qint64> value);

    // --- plain state of other pages, kept for the life of the process
    bool editorDirty = false;
    bool quitting = false;
    bool startScreenApplied = false;
    std::optional<QString> insightsSpot;
    // The statement of a reconciliation stopped for now, which the next one of its account
    // starts from instead of asking for it again.
    std::optional<ReconcileSession> pausedReconcile;
    std::optional<QDate> calendarMonth;
    std::optional<QDate> calendarFocus;
    std::optional<int> calendarWeek;

    // --- derived values and lookups
    // The sum of every balance; nothing when it is too large to hold, or when a balance is (it is
    // then kept at the bound, and no total with it would be true).
    std::optional<qint64> netWorthCents() const;
    std::optional<Account> account(qint64 id) const;
    // The day the published balances were summed to, as long as the file has not changed since
    // the reload that summed them: a balance on a nearby day then follows from the few rows
    // between the two days instead of from the whole table.
    std::optional<QString> balancesDay();

    // Brings the published summary back in line with the open file.
    void reload();
    // Forgets what reload remembered between calls (after another connection changed the file).
    void invalidateReloadCaches();
    // After another connection changed the file and read all of it right after (see
    // StoreCaches::takeOver): the next reload starts from that reading instead of reading the
    // whole book again (true), or, when that cannot be promised to give the same, from nothing.
    bool takeOverWholeReading(const WholeBookReading& reading, qint64 ownChangesBefore);

    // The change hook: marks a protected file dirty and restarts its autosave.
    void documentChanged();

    // Sends the general change signal without changing anything (preferences that alter display).
    void announceChange() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
    void fileOpenChanged(bool open);
    void dataPathChanged(const QString& path);
    void isProtectedChanged(bool isProtected);
    void accountsChanged();
    void importChecksChanged();
    void categoryNamesChanged();
    void recentCategoriesChanged();
    void payeeNamesChanged();
    void incomeCategoriesChanged();
    void attachmentsChanged();
    void revisionChanged(int revision);
    // A reading beside the window has finished (besideReadings()), told once the file is free:
    // whoever waits for one asks again then, and its asking reads the file.
    void readingBesideFinished();
    void statusMessageChanged(const QString& text);
    void errorMessageChanged(const std::optional<QString>& text);
    void isImportingChanged(bool importing);
    void showCategoryManagerChanged(bool show);
    void showTagManagerChanged(bool show);
    void requestQuickenImportChanged(bool requested);
    void bankImportChanged();
    void bankFileWorkChanged();
    void copiedDraftChanged();
    void reconcileChanged();
    void highlightRequestChanged();
    void returnTargetsChanged();
    // A text for assistive technology to speak (status and error messages).
    void announcement(const QString& text);

private:
    void openStartupFile();
    void autosaveNow();

    std::unique_ptr<Database> db_;
    bool fileOpen_ = false;
    QString dataPath_;
    QString workPath_;
    std::unique_ptr<DocCrypto> docCrypto_;
    bool isProtected_ = false;
    bool isDirty_ = false;
    quint64 savedChangeMark_ = 0;
    QString sessionSnapshot_;
    QTimer autosave_;

    QList<Account> accounts_;
    struct BalancesStamp {
        QString day;
        qint64 ownChanges = 0;
        qint64 othersCommits = 0;
    };
    std::optional<BalancesStamp> balancesStamp_;
    QList<ImportCheckRow> importChecks_;
    QStringList categoryNames_;
    QStringList recentCategories_;
    QStringList payeeNames_;
    QSet<QString> incomeCategories_;
    QSet<qint64> attachedTxnIDs_;
    QSet<qint64> attachedScheduleIDs_;
    int revision_ = 0;

    QString statusMessage_;
    std::optional<QString> errorMessage_;
    bool isImporting_ = false;
    bool showCategoryManager_ = false;
    bool showTagManager_ = false;
    bool requestQuickenImport_ = false;
    std::shared_ptr<BankImportModel> bankImport_;
    // Its worker reads the book on a connection of its own: it ends before the store does.
    std::shared_ptr<BankFileWork> bankFileWork_;
    std::shared_ptr<const TxnDraft> copiedDraft_;
    QUuid activeWindowID_;
    QUuid dialogOwner_;

    std::optional<ReconcileSession> reconcile_;
    std::optional<HighlightRequest> highlightRequest_;
    std::optional<qint64> calendarReturnAccount_;
    std::optional<InsightsReturn> insightsReturn_;
    std::optional<qint64> homeReturnAccount_;
    std::optional<qint64> scheduledReturnAccount_;

    UserPrompts* prompts_ = nullptr;
    std::unique_ptr<StoreCaches> caches_;
    quint64 changeMark_ = 0;
    // Last, so that their jobs have run before anything else of the store goes.
    std::unique_ptr<BackgroundCopies> documentWrites_;
    std::unique_ptr<BackgroundCopies> copies_;
    QList<std::function<void()>> afterCommits_;
    // Readings waiting for the file (whenFileFree): unlike changes, they outlive a file that
    // closes, as their pages go on showing whatever file is open next.
    QList<std::function<void()>> readsAfterCommits_;
    bool nextReadAsked_ = false;
    bool readingFinishWaits_ = false;
    void runAfterCommits();
    void runNextReadAfterCommits();
    void runNextReadSoon();
    void dropChangesAfterCommits();
};

} // namespace vesmor

#include "core/UserError.h"

template<class Work> bool vesmor::AppStore::attempt(Work&& work)
{
    try {
        work();
        return true;
    } catch (const UserError& error) {
        setErrorMessage(userText(error));
        return false;
    }
}
