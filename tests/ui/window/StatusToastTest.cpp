#include "MainWindowFixture.h"

#include "import/ImportDriver.h"
#include "window/StatusToast.h"

#include <QLabel>

using namespace vesmor;

namespace {

class StatusToastTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        makeAccount(QStringLiteral("Checking"));
    }

    static StatusToast& toast(ContentView& window) { return *window.statusToast(); }

    // The toast's capsule in the coordinates of `other`.
    static QRect capsuleIn(ContentView& window, const QWidget* other)
    {
        StatusToast& shown = toast(window);
        return QRect(shown.mapTo(&window, QPoint(0, 0)) - other->mapTo(&window, QPoint(0, 0)), shown.size());
    }
};

TEST_F(StatusToastTest, TheMessageThatEndsAnImportGoesAwayAfterItsTime)
{
    ContentView& window = openWindow();
    const Importer importer = [](const QString&, Database&) { return QIFImporter::Summary {1, 2, 3, 0, 0}; };
    importFile(*store, path(QStringLiteral("export.qif")), importer);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !store->isImporting(); }, 10000));
    settle();
    ASSERT_TRUE(toast(window).isVisible());
    EXPECT_TRUE(toast(window).text().startsWith(QStringLiteral("Imported 3 transactions")));
    // Six seconds from the end of the import, as for any other message.
    EXPECT_TRUE(QTest::qWaitFor([this] { return store->statusMessage().isEmpty(); }, 7500));
    EXPECT_FALSE(toast(window).isVisible());
}

TEST_F(StatusToastTest, TheCapsuleSitsLowOverThePagesAndShowsShortMessagesWhole)
{
    ContentView& window = openWindow();
    PageRouter* pages = area(window).router();
    for (const QString& text : {QStringLiteral("Opened Mid5k.vsm."),
             QStringLiteral("Backup saved to Vesmor Backup 2026-12-14.vsmb."), QStringLiteral("Saved.")}) {
        store->setStatusMessage(text);
        settle();
        ASSERT_TRUE(toast(window).isVisible());
        const QRect capsule = capsuleIn(window, pages);
        EXPECT_TRUE(pages->rect().contains(capsule)) << "over the pages, not the sidebar or the toolbar";
        EXPECT_NEAR(capsule.center().x(), pages->width() / 2, 1);
        EXPECT_GT(capsule.top(), pages->height() / 2) << "low, away from the page's title";
        EXPECT_LE(pages->height() - capsule.bottom(), StatusToast::bottomGap + 2);
        // Whole: as wide as the text and its padding, however the fonts round.
        const QFontMetricsF metrics(toast(window).font());
        EXPECT_GE(capsule.width(), metrics.horizontalAdvance(text) + 28) << text.toStdString();
    }

    // The page's own title is never under it.
    if (QLabel* title = pages->findChild<QLabel*>(QStringLiteral("pageTitle"))) {
        const QRect titleRect(title->mapTo(pages, QPoint(0, 0)), title->size());
        EXPECT_FALSE(titleRect.intersects(capsuleIn(window, pages)));
    }

    // A narrower window keeps it over the pages and shortens only what does not fit.
    window.resize(700, 500);
    settle();
    const QRect narrow = capsuleIn(window, pages);
    EXPECT_TRUE(pages->rect().contains(narrow));
}

} // namespace
