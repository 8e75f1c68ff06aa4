#include "app/ProgressWait.h"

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
