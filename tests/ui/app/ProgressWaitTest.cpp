#include "app/ProgressWait.h"

#include "app/OrvandelApp.h"
#include "database/Database.h"
#include "document/OpenRequests.h"
#include "document/WaitedWork.h"
#include "store/AppStore.h"
#include "support/StoreFixture.h"
#include "window/ContentView.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace vesmor;

namespace {

// The progress window open at this moment, if any, and its text.
QString shownProgress()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("progressWait") && widget->isVisible()) {
            const auto* label = widget->findChild<QLabel*>(QStringLiteral("progressLabel"));
            return label ? label->text() : QStringLiteral("(no label)");
        }
    }
    return {};
}

} // namespace

TEST(ProgressWait, LongWorkShowsItsProgressWhileTheWindowsKeepTurningAndItGoesWhenDone)
{
    QWidget parent;
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    std::atomic<bool> done = false;
    std::thread worker([&] {
        QThread::msleep(700);
        done = true;
    });
    QString seen;
    int turns = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ++turns;
        if (seen.isEmpty())
            seen = shownProgress();
    });
    probe.start(50);
    waitWithProgress(&parent, QStringLiteral("Saving “Books.vsm”…"), [&] { return done.load(); });
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, QStringLiteral("Saving “Books.vsm”…"));
    EXPECT_GE(turns, 5); // the event loop ran meanwhile
    EXPECT_TRUE(shownProgress().isEmpty());
}

TEST(ProgressWait, QuickWorkShowsNothing)
{
    QWidget parent;
    parent.show();
    int calls = 0;
    QString seen;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { seen += shownProgress(); });
    probe.start(20);
    waitWithProgress(&parent, QStringLiteral("Saving…"), [&] { return ++calls > 3; });
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(shownProgress().isEmpty());
}

namespace {

// The windows' own way of waiting: the event loop turns while the copy is made.
class WaitingPrompts : public test::ScriptedPrompts {
public:
    void showProgressUntil(const QString& label, const std::function<bool()>& finished) override
    {
        waitWithProgress(nullptr, label, finished);
    }
};

class WaitedCommandTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        store->setPrompts(&waiting);
        app = std::make_unique<OrvandelApp>(*store);
        app->setTerminate([this] { ++terminated; });
        window = app->openMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override
    {
        app.reset();
        store->setPrompts(&prompts);
        StoreFixture::TearDown();
    }

    WaitingPrompts waiting;
    std::unique_ptr<OrvandelApp> app;
    ContentView* window = nullptr;
    int terminated = 0;
};

} // namespace

// What the event loop delivers meanwhile (the window's close button, a file handed over by the
// desktop, a request to quit) must not start another document command in the middle of this one.
TEST_F(WaitedCommandTest, NothingClosesOpensOrQuitsInTheMiddleOfACommandWaitingForItsCopy)
{
    const QString other = path("Other.vsm");
    {
        vesmor::Database db(other);
        db.migrate();
    }
    bool closed = true;
    bool quit = true;
    QTimer::singleShot(50, window, [&] {
        closed = window->close();
        OpenRequests::add({other});
        quit = app->requestQuit();
    });
    runWaitedWork(*store, QStringLiteral("Saving…"), [] { QThread::msleep(400); });
    EXPECT_FALSE(closed);
    EXPECT_FALSE(quit);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(store->dataPath(), path("Books.vsm"));

    // Once it is done, the file handed over opens and the quit comes back.
    QTRY_COMPARE(store->dataPath(), other);
    QTRY_COMPARE(terminated, 1);
}
