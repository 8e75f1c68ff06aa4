/*
 * Runs the application delegate against a real app, store and main window, feeding it a raised
 * SIGTERM, a double click and a file from a later launch. The fixture puts a counter in place of
 * the app's terminate step, so a test can see that quitting was reached while its own process
 * lives on.
 */
#include "app/AppDelegate.h"
#include "app/OrvandelApp.h"
#include "document/DataFiles.h"
#include "files/DocCrypto.h"
#include "store/AppStore.h"
#include "support/StoreFixture.h"
#include "themes/ChromeSignals.h"
#include "window/ContentView.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

using namespace vesmor;

namespace {

class AppDelegateTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        app = std::make_unique<OrvandelApp>(*store);
        app->setTerminate([this] { ++terminated; });
        delegate = std::make_unique<AppDelegate>(*app);
        window = app->openMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void TearDown() override
    {
        // Teardown runs against the order of construction: the delegate was built on the app and
        // the app on the store, so each goes before what it was given.
        delegate.reset();
        app.reset();
        StoreFixture::TearDown();
    }

    std::unique_ptr<OrvandelApp> app;
    std::unique_ptr<AppDelegate> delegate;
    ContentView* window = nullptr;
    int terminated = 0;
};

TEST_F(AppDelegateTest, TerminationSignalQuitsOnlyOnceTheFileIsSaved)
{
    ASSERT_TRUE(delegate->watchTermination());
    const QString document = store->dataPath();
    // A protected file whose final save cannot succeed: its document lies below a plain file.
    store->setDocCrypto(
        std::make_unique<DocCrypto>(DocCrypto::withIterations(QStringLiteral("password1"), 10000)));
    store->setIsProtected(true);
    store->setIsDirty(true);
    store->setDataPath(document + QStringLiteral("/below/Books.vsm"));

    // The event loop gets 50 ms to act on the signal, so a count still at 0 means the quit was
    // held back, not that it had no time to run.
    std::raise(SIGTERM);
    QTest::qWait(50);
    EXPECT_EQ(terminated, 0);
    EXPECT_TRUE(store->fileOpen());
    EXPECT_TRUE(store->errorMessage().has_value());

    // With protection, the dirty flag and the bad path all undone, the failed save no longer
    // stands in the way, and the second signal takes the counter from 0 to 1.
    store->setDocCrypto(nullptr);
    store->setIsProtected(false);
    store->setIsDirty(false);
    store->setDataPath(document);
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminated == 1; }, 2000));
}

TEST_F(AppDelegateTest, DoubleClickIsPostedOnceWithThePointInTheWindow)
{
    QSignalSpy clicks(&ChromeSignals::instance(), &ChromeSignals::appDoubleClick);
    QWidget* inner = window->centralWidget();
    const QPoint at(40, 30);
    QTest::mouseDClick(inner, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.constFirst().value(0).value<QWidget*>(), window);
    // The click is made at (40, 30) of the central widget but reported in window coordinates, so
    // the expected point is mapped up to the window.
    EXPECT_EQ(clicks.constFirst().value(1).toPoint(), inner->mapTo(window, at));
}

TEST_F(AppDelegateTest, FilesFromALaterLaunchAreOpenedByTheWindow)
{
    const QString other = path(QStringLiteral("Other.vsm"));
    open(*store, other, true);
    open(*store, path(QStringLiteral("Books.vsm")), false);
    delegate->openFiles({other});
    QTest::qWait(0);
    EXPECT_EQ(store->dataPath(), other);
}

} // namespace
