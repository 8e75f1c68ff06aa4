#include "store/AppStore.h"

#include "core/DateUtil.h"
#include "core/Money.h"
#include "database/BesideReading.h"
#include "database/Database.h"
#include "files/BackgroundCopies.h"
#include "files/DocCrypto.h"
#include "store/StoreCaches.h"
#include "store/UserPrompts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace vesmor {

namespace {
DeclineAllPrompts& declineAll()
{
    static DeclineAllPrompts prompts;
    return prompts;
}

// Assigns and reports whether anything changed, so setters signal only real changes.
template<class T> bool assign(T& field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}
} // namespace

AppStore::AppStore(QObject* parent)
    : QObject(parent)
    , caches_(std::make_unique<StoreCaches>())
    , documentWrites_(std::make_unique<BackgroundCopies>())
    , copies_(std::make_unique<BackgroundCopies>())
{
    autosave_.setSingleShot(true);
    autosave_.setInterval(4000);
    connect(&autosave_, &QTimer::timeout, this, &AppStore::autosaveNow);
    connect(&besideReadings(), &BesideReadings::finished, this,
        [this] { whenFileFree(this, readingFinishWaits_, [this] { Q_EMIT readingBesideFinished(); }); });
}

AppStore::~AppStore()
{
    // A commit beside and a save still running or waiting hold the latest changes: they are
    // finished, never dropped.
    if (db_)
        db_->settle();
    documentWrites_->waitForAll();
}

UserPrompts& AppStore::prompts() const
{
    return prompts_ ? *prompts_ : declineAll();
}

void AppStore::setPrompts(UserPrompts* prompts)
{
    prompts_ = prompts;
}

QString AppStore::userText(const UserError& error) const
{
    const QString& text = error.message();
    if (!text.endsWith(QLatin1String("database is locked"))
        && !text.endsWith(QLatin1String("database is busy")))
        return text;
    return QStringLiteral("Another program kept “%1” busy, so the change wasn't saved. Nothing was lost: "
                          "try again in a moment.")
        .arg(QFileInfo(dataPath()).fileName());
}

std::function<void(std::optional<QString> failure)> AppStore::commitLanding(
    std::function<void(bool stored)> landed)
{
    // The change counts as unsaved from now on, so that a close or a seal made before its landing
    // is taken in still writes it (they wait for the commit first).
    documentChanged();
    // Called on the commit's thread; the store outlives it, as its destructor waits for it.
    return [this, landed = std::move(landed)](std::optional<QString> failure) {
        QMetaObject::invokeMethod(
            this,
            [this, landed, failure] {
                if (db_)
                    db_->settle();
                if (failure)
                    setErrorMessage(userText(Database::Error(*failure)));
                if (landed)
                    landed(!failure);
                runAfterCommits();
            },
            Qt::QueuedConnection);
    };
}

void AppStore::afterCommitsBeside(std::function<void()> work)
{
    afterCommits_.append(std::move(work));
    runAfterCommits();
}

bool AppStore::committingBeside() const
{
    return db_ && db_->committingBeside();
}

void AppStore::whenFileFree(QObject* owner, std::function<void()> read)
{
    if (!committingBeside() && readsAfterCommits_.isEmpty()) {
        read();
        return;
    }
    // Right after a landing several pages ask at once (the page chosen, the badge, the rebuilds):
    // run in one pass, their readings together would hold the window as long as the disk did.
    readsAfterCommits_.append([owner = QPointer<QObject>(owner), read = std::move(read)] {
        if (owner)
            read();
    });
    if (!committingBeside())
        runNextReadSoon();
}

void AppStore::whenFileFree(QObject* owner, bool& waiting, std::function<void()> read)
{
    if (waiting)
        return;
    waiting = true;
    // The flag lives in the owner, which the reading outlives only when it is not run.
    whenFileFree(owner, [&waiting, read = std::move(read)] {
        waiting = false;
        read();
    });
}

void AppStore::landCommitsBeside()
{
    // A landing is a call posted to this object; one may hand on the next commit.
    do {
        if (db_)
            db_->settle();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    } while (committingBeside());
}

void AppStore::runAfterCommits()
{
    // A work that hands on a commit of its own leaves the rest for that commit's landing.
    while (!afterCommits_.isEmpty() && !committingBeside())
        afterCommits_.takeFirst()();
    // The readings follow the changes asked before the landing, so that they read them, each on
    // a turn of its own: a page built in the landing's turn would add its reading to the
    // landing's, and a click or a key pressed meanwhile would wait for both.
    if (!readsAfterCommits_.isEmpty() && !committingBeside())
        runNextReadSoon();
}

void AppStore::runNextReadSoon()
{
    // One turn at a time: two asked in one pass would run in one pass.
    if (std::exchange(nextReadAsked_, true))
        return;
    QMetaObject::invokeMethod(this, &AppStore::runNextReadAfterCommits, Qt::QueuedConnection);
}

void AppStore::runNextReadAfterCommits()
{
    nextReadAsked_ = false;
    // A commit handed on since this turn was asked for takes the rest to its own landing.
    if (readsAfterCommits_.isEmpty() || committingBeside())
        return;
    readsAfterCommits_.takeFirst()();
    if (!readsAfterCommits_.isEmpty() && !committingBeside())
        runNextReadSoon();
}

void AppStore::dropChangesAfterCommits()
{
    afterCommits_.clear();
    // The readings still waiting read the file open now, on a turn of their own once it is set.
    if (!readsAfterCommits_.isEmpty())
        runNextReadSoon();
}

void AppStore::setDatabase(std::unique_ptr<Database> database)
{
    dropChangesAfterCommits();
    db_ = std::move(database);
    // The user's edits wait for another process writing the file instead of failing at once.
    if (db_)
        db_->setImmediateTransactions(true);
    caches_->clear();
    balancesStamp_.reset();
    if (assign(fileOpen_, db_ != nullptr)) {
        Q_EMIT fileOpenChanged(fileOpen_);
        Q_EMIT changed();
    }
}

std::unique_ptr<Database> AppStore::takeDatabase()
{
    dropChangesAfterCommits();
    caches_->clear();
    return std::move(db_);
}

void AppStore::setDataPath(const QString& path)
{
    if (assign(dataPath_, path)) {
        Q_EMIT dataPathChanged(dataPath_);
        Q_EMIT changed();
    }
}

void AppStore::setDocCrypto(std::unique_ptr<DocCrypto> crypto)
{
    docCrypto_ = std::move(crypto);
}

void AppStore::setIsProtected(bool value)
{
    if (assign(isProtected_, value)) {
        Q_EMIT isProtectedChanged(value);
        Q_EMIT changed();
    }
}

#define VESMOR_PUBLISH(field, value, ...)                                                                    \
    do {                                                                                                     \
        if (assign(field, std::move(value))) {                                                               \
            Q_EMIT __VA_ARGS__;                                                                              \
            Q_EMIT changed();                                                                                \
        }                                                                                                    \
    } while (false)

void AppStore::setAccounts(QList<Account> value)
{
    // Balances set from outside a reload were summed to no known day.
    balancesStamp_.reset();
    VESMOR_PUBLISH(accounts_, value, accountsChanged());
}

void AppStore::setImportChecks(QList<ImportCheckRow> value)
{
    VESMOR_PUBLISH(importChecks_, value, importChecksChanged());
}

void AppStore::setCategoryNames(QStringList value)
{
    VESMOR_PUBLISH(categoryNames_, value, categoryNamesChanged());
}

void AppStore::setRecentCategories(QStringList value)
{
    VESMOR_PUBLISH(recentCategories_, value, recentCategoriesChanged());
}

void AppStore::setPayeeNames(QStringList value)
{
    VESMOR_PUBLISH(payeeNames_, value, payeeNamesChanged());
}

void AppStore::setIncomeCategories(QSet<QString> value)
{
    VESMOR_PUBLISH(incomeCategories_, value, incomeCategoriesChanged());
}

void AppStore::setAttachedTxnIDs(QSet<qint64> value)
{
    VESMOR_PUBLISH(attachedTxnIDs_, value, attachmentsChanged());
}

void AppStore::setAttachedScheduleIDs(QSet<qint64> value)
{
    VESMOR_PUBLISH(attachedScheduleIDs_, value, attachmentsChanged());
}

void AppStore::setIsImporting(bool value)
{
    VESMOR_PUBLISH(isImporting_, value, isImportingChanged(isImporting_));
}

void AppStore::setReconcile(const std::optional<ReconcileSession>& value)
{
    auto copy = value;
    VESMOR_PUBLISH(reconcile_, copy, reconcileChanged());
}

void AppStore::setHighlightRequest(const std::optional<HighlightRequest>& value)
{
    auto copy = value;
    VESMOR_PUBLISH(highlightRequest_, copy, highlightRequestChanged());
}

void AppStore::setCalendarReturnAccount(std::optional<qint64> value)
{
    VESMOR_PUBLISH(calendarReturnAccount_, value, returnTargetsChanged());
}

void AppStore::setInsightsReturn(const std::optional<InsightsReturn>& value)
{
    auto copy = value;
    VESMOR_PUBLISH(insightsReturn_, copy, returnTargetsChanged());
}

void AppStore::setHomeReturnAccount(std::optional<qint64> value)
{
    VESMOR_PUBLISH(homeReturnAccount_, value, returnTargetsChanged());
}

void AppStore::setScheduledReturnAccount(std::optional<qint64> value)
{
    VESMOR_PUBLISH(scheduledReturnAccount_, value, returnTargetsChanged());
}

#undef VESMOR_PUBLISH

void AppStore::bumpRevision()
{
    ++revision_;
    Q_EMIT revisionChanged(revision_);
    Q_EMIT changed();
    documentChanged();
}

// Messages are signalled on every assignment, even of the same text: a repeated status must
// restart its timeout and a repeated error must show again.
void AppStore::setStatusMessage(const QString& text)
{
    statusMessage_ = text;
    Q_EMIT statusMessageChanged(text);
    Q_EMIT changed();
    if (!text.isEmpty())
        Q_EMIT announcement(text);
}

void AppStore::setErrorMessage(const std::optional<QString>& text)
{
    errorMessage_ = text;
    Q_EMIT errorMessageChanged(text);
    Q_EMIT changed();
    if (text)
        Q_EMIT announcement(QStringLiteral("Error: ") + *text);
    updateDialogOwner();
}

void AppStore::setShowCategoryManager(bool value)
{
    showCategoryManager_ = value;
    Q_EMIT showCategoryManagerChanged(value);
    Q_EMIT changed();
    updateDialogOwner();
}

void AppStore::setShowTagManager(bool value)
{
    showTagManager_ = value;
    Q_EMIT showTagManagerChanged(value);
    Q_EMIT changed();
    updateDialogOwner();
}

void AppStore::setRequestQuickenImport(bool value)
{
    requestQuickenImport_ = value;
    Q_EMIT requestQuickenImportChanged(value);
    Q_EMIT changed();
    updateDialogOwner();
}

void AppStore::setBankImport(std::shared_ptr<BankImportModel> model)
{
    bankImport_ = std::move(model);
    Q_EMIT bankImportChanged();
    Q_EMIT changed();
    updateDialogOwner();
}

void AppStore::setBankFileWork(std::shared_ptr<BankFileWork> opening)
{
    if (bankFileWork_ == opening)
        return;
    bankFileWork_ = std::move(opening);
    Q_EMIT bankFileWorkChanged();
    Q_EMIT changed();
    updateDialogOwner();
}

void AppStore::setCopiedDraft(std::shared_ptr<const TxnDraft> draft)
{
    copiedDraft_ = std::move(draft);
    Q_EMIT copiedDraftChanged();
    Q_EMIT changed();
}

void AppStore::updateDialogOwner()
{
    const bool pending = showCategoryManager_ || showTagManager_ || requestQuickenImport_ || bankImport_
        || bankFileWork_ || errorMessage_.has_value();
    if (!pending)
        dialogOwner_ = QUuid();
    else if (dialogOwner_.isNull())
        dialogOwner_ = activeWindowID_;
}

std::optional<qint64> AppStore::netWorthCents() const
{
    return balanceTotal(accounts_);
}

std::optional<Account> AppStore::account(qint64 id) const
{
    for (const Account& account : accounts_) {
        if (account.id == id)
            return account;
    }
    return std::nullopt;
}

void AppStore::documentChanged()
{
    if (!docCrypto_ || !fileOpen_)
        return;
    isDirty_ = true;
    ++changeMark_;
    autosave_.start();
}

void AppStore::invalidateReloadCaches()
{
    caches_->clear();
}

bool AppStore::takeOverWholeReading(const WholeBookReading& reading, qint64 ownChangesBefore)
{
    Database* database = db();
    if (!database) {
        caches_->clear();
        return false;
    }
    return caches_->takeOver(*database, reading, ownChangesBefore, DateUtil::todayISO());
}

} // namespace vesmor
