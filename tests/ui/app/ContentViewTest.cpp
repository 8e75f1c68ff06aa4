/*
 * Checks how main windows sharing one store divide its work: requests to open files, status
 * messages, errors, preference changes and the page shown when no file is open. The tests change
 * the store, the request queue or the settings, let the event loop turn where the effect is
 * deferred, and then look at the windows. Several open two windows at once, because the point is
 * which of them reacts and that the other does not repeat it.
 */
#include "database/Database.h"
#include "document/DataFiles.h"
#include "document/OpenRequests.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"
#include "support/StoreFixture.h"
#include "window/ContentView.h"
#include "window/NoFileView.h"
#include "window/StatusToast.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace vesmor;

namespace {

class ContentViewTest : public test::StoreFixture {
protected:
    // Waits until the window is exposed and then lets the event loop turn once more, so that work
    // queued while showing it has run before a test looks at the result.
    std::unique_ptr<ContentView> show()
    {
        auto view = std::make_unique<ContentView>(*store);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QTest::qWait(0);
        return view;
    }
};

TEST_F(ContentViewTest, BackupHandedOverInCapitalsAsksToRestoreIt)
{
    auto view = show();
    OpenRequests::add({path(QStringLiteral("X.VSMB"))});
    QTest::qWait(0);
    ASSERT_EQ(prompts.askedAlerts.size(), 1);
    EXPECT_EQ(prompts.askedAlerts.constFirst().message,
        QStringLiteral("Replace all current data with this backup?"));
    // The request must have left the queue once the question is put; one still pending could be
    // taken up a second time.
    EXPECT_TRUE(OpenRequests::takePending().isEmpty());
}

TEST_F(ContentViewTest, FilesHandedOverAreOpenedInOrderAndOnlyOnceWithTwoWindows)
{
    const QString first = path(QStringLiteral("First.vsm"));
    const QString second = path(QStringLiteral("Second.vsm"));
    for (const QString& file : {first, second}) {
        open(*store, file, true);
        ASSERT_TRUE(store->fileOpen());
    }
    // Going back to Books.vsm before the spy exists means that neither the making of the two files
    // nor this step is counted, and that opening First.vsm is a real change of path.
    open(*store, path(QStringLiteral("Books.vsm")), false);
    auto one = show();
    auto two = show();
    QSignalSpy opened(store.get(), &AppStore::dataPathChanged);
    OpenRequests::add({first, second});
    QTest::qWait(0);
    // If both windows served the queue in full, the path would change up to four times instead of
    // two.
    EXPECT_EQ(opened.size(), 2) << "each file once, not once per window";
    EXPECT_EQ(store->dataPath(), second) << "the last file handed over stays open";
}

TEST_F(ContentViewTest, FileHandedOverBeforeAnyWindowWaitsForTheFirstOne)
{
    const QString other = path(QStringLiteral("Other.vsm"));
    open(*store, other, true);
    open(*store, path(QStringLiteral("Books.vsm")), false);
    OpenRequests::add({other});
    QTest::qWait(0);
    // The event loop has turned, yet the open file is the same: without a window the request just
    // stays in the queue.
    EXPECT_EQ(QFileInfo(store->dataPath()).fileName(), QStringLiteral("Books.vsm"));
    auto view = show();
    QTest::qWait(0);
    EXPECT_EQ(QFileInfo(store->dataPath()).fileName(), QStringLiteral("Other.vsm"));
}

TEST_F(ContentViewTest, StatusToastShowsOnlyInTheActiveWindowAndOnlyWithAccounts)
{
    auto one = show();
    auto two = show();
    store->setStatusMessage(QStringLiteral("Saved."));
    EXPECT_FALSE(one->statusToast()->isVisible()) << "a file without accounts shows no toast";

    makeAccount(QStringLiteral("Checking"));
    // Showing the windows may already have recorded one of them as active, so the null ID brings
    // back the state before any activation.
    store->setActiveWindowID(QUuid());
    store->setStatusMessage(QStringLiteral("Saved."));
    EXPECT_TRUE(one->statusToast()->isVisible()) << "before any window was active, every window shows it";
    EXPECT_TRUE(two->statusToast()->isVisible());

    // Activating the first window and then the second forces a real change of active window,
    // whichever of them had the focus after being shown.
    one->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(one.get()));
    two->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(two.get()));
    EXPECT_EQ(store->activeWindowID(), two->windowID());
    // The message was not set again after the switch, so the toast has to follow the active window
    // by itself.
    EXPECT_FALSE(one->statusToast()->isVisible());
    EXPECT_TRUE(two->statusToast()->isVisible());
    EXPECT_EQ(two->statusToast()->text(), QStringLiteral("Saved."));

    store->setStatusMessage(QString());
    EXPECT_FALSE(two->statusToast()->isVisible());
}

TEST_F(ContentViewTest, ErrorAlertShowsInTheDialogWindowOnlyAndClearsTheErrorWhenDismissed)
{
    auto one = show();
    auto two = show();
    one->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(one.get()));
    EXPECT_EQ(store->activeWindowID(), one->windowID());
    // The window active at this moment becomes the owner of the error, while the alert itself
    // comes up only in a later turn of the event loop. Changing the active window between the two
    // shows which moment decides.
    store->setErrorMessage(QStringLiteral("The disk is full."));
    // The other window is made active before the alert comes up.
    store->setActiveWindowID(two->windowID());
    QTest::qWait(0);

    ASSERT_NE(one->errorAlert(), nullptr);
    EXPECT_EQ(two->errorAlert(), nullptr) << "the window that was active when the error came keeps it";
    QMessageBox* alert = one->errorAlert();
    EXPECT_EQ(alert->text(), QStringLiteral("Something went wrong"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("The disk is full."));
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().constFirst()->text(), QStringLiteral("OK"));

    alert->buttons().constFirst()->click();
    QTest::qWait(0);
    // Dismissing the alert is what clears the error in the store; the extra turn of the event loop
    // lets that happen first.
    EXPECT_FALSE(store->errorMessage().has_value());
    EXPECT_TRUE(store->dialogOwner().isNull()) << "no dialog pending: the owner is released";
}

// The start-up file is opened before the first window exists: what went wrong while opening it,
// such as a book whose balances add up past what amounts hold, is shown once the window is up.
TEST_F(ContentViewTest, AnErrorOfOpeningTheStartUpFileShowsInTheFirstWindow)
{
    const qint64 checking = makeAccount("Checking");
    // Each amount is 4611686018427387904, which still fits a qint64 on its own. Two of them
    // already add up to 9223372036854775808, one more than the largest value, so the balance of
    // the three rows cannot be held.
    for (int i = 0; i < 3; ++i)
        store->db()->run("INSERT INTO transactions(account_id, date, amount_cents, payee) VALUES (?, '2024-01-02', ?, 'X')",
            {checking, std::numeric_limits<qint64>::max() / 2 + 1});
    // The rows were written straight to the database, so the store learns of them only here. The
    // error is therefore set while no window exists to show it.
    store->reload();
    ASSERT_TRUE(store->errorMessage().has_value());

    auto view = show();
    ASSERT_NE(view->errorAlert(), nullptr);
    EXPECT_TRUE(view->errorAlert()->informativeText().startsWith(
        QStringLiteral("The transactions of “Checking” add up to more than Vesmor can keep")));
}

TEST_F(ContentViewTest, CurrencyOrLookaheadChangeRedrawsOnceOtherPreferencesDoNot)
{
    auto view = show();
    QSignalSpy changed(store.get(), &AppStore::changed);
    // The spy keeps counting through the whole test: this key must leave it at 0, the new currency
    // takes it to 1, and setting the same currency again must keep it there.
    AppSettings::setValue(QStringLiteral("hideZeroBalances"), true);
    EXPECT_EQ(changed.size(), 0);
    AppSettings::setValue(QStringLiteral("currencyCode"), QStringLiteral("EUR"));
    EXPECT_EQ(changed.size(), 1);
    AppSettings::setValue(QStringLiteral("currencyCode"), QStringLiteral("EUR"));
    EXPECT_EQ(changed.size(), 1) << "the same key again changes nothing";
    // Both keys are taken out again so that they do not stay set for whatever runs next.
    AppSettings::remove(QStringLiteral("currencyCode"));
    AppSettings::remove(QStringLiteral("hideZeroBalances"));
}

TEST_F(ContentViewTest, NoFilePageOffersTheRecentFiles)
{
    const QString other = path(QStringLiteral("Household.vsm"));
    open(*store, other, true);
    closeFile(*store);
    auto view = show();
    auto* page = view->findChild<NoFileView*>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Vesmor"));
    QStringList titles;
    QStringList tips;
    for (QPushButton* button : page->recentButtons()) {
        titles << button->text();
        tips << button->toolTip();
    }
    // The file opened last comes first. The buttons carry only the file name, and the full path in
    // the platform's own notation is in the tooltip.
    EXPECT_EQ(titles, QStringList({"Household.vsm", "Books.vsm"}));
    EXPECT_EQ(tips.value(0), QDir::toNativeSeparators(other));

    page->recentButtons().constFirst()->click();
    EXPECT_TRUE(store->fileOpen());
    EXPECT_EQ(store->dataPath(), other);
    // The title follows the opened file and drops its extension, whereas the button keeps it.
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Household — Vesmor"));
}

} // namespace
