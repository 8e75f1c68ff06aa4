/*
 * Tests the two Help menu items that write to the program's makers. The fixture replaces the
 * opener of links with one that records each URL and answers with mailProgram, so no real mail
 * program starts. When it answers true the link is all that happens; when false the text goes to
 * the clipboard and an alert tells the user. The opener is a static setting that captures the
 * fixture, so TearDown has to clear it.
 */
#include "app/SupportMail.h"
#include "app/OrvandelApp.h"
#include "store/AppStore.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"
#include "window/ContentView.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace vesmor;

namespace {

// The menu's title is compared without its ampersands, but an item's text must match exactly, mark
// and keys included. Null comes back when either is not found.
QAction* helpItem(ContentView& window, const QString& title)
{
    for (QAction* menu : window.menuBar()->actions()) {
        if (!menu->menu() || QString(menu->text()).remove(QLatin1Char('&')) != QStringLiteral("Help"))
            continue;
        for (QAction* item : menu->menu()->actions()) {
            if (item->text() == title)
                return item;
        }
    }
    return nullptr;
}

class SupportMailTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        app = std::make_unique<OrvandelApp>(*store);
        // Quitting does nothing here, so no test can end the test process.
        app->setTerminate([] {});
        window = app->openMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Set after the window is open and called whenever a mail link is to be opened.
        SupportMail::setOpener([this](const QUrl& url) {
            opened << url;
            return mailProgram;
        });
    }

    void TearDown() override
    {
        SupportMail::setOpener({});
        // A test that stopped early may leave its alert open; it is closed before the program
        // goes.
        if (QMessageBox* alert = SupportMail::fallbackAlert())
            alert->close();
        app.reset();
        StoreFixture::TearDown();
    }

    test::ScratchSettings settings;
    std::unique_ptr<OrvandelApp> app;
    ContentView* window = nullptr;
    QList<QUrl> opened;
    // What the opener answers: true as if a mail program took the link, false as if there were
    // none.
    bool mailProgram = true;
};

TEST_F(SupportMailTest, AMailProgramGetsTheBugReportAsALink)
{
    // A known text on the clipboard, so that any write to it would show.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QAction* report = helpItem(*window, QStringLiteral("Report a Bug…"));
    ASSERT_TRUE(report);
    report->trigger();
    ASSERT_EQ(opened.size(), 1);
    const QString link = opened.constFirst().toString(QUrl::FullyEncoded);
    // In the encoded form %20 is a space and %28 an opening bracket, so the subject begins "Vesmor
    // bug report (version ".
    EXPECT_TRUE(link.startsWith(
        QStringLiteral("mailto:bugs@vesmor.app?subject=Vesmor%20bug%20report%20%28version%20")))
        << link.toStdString();
    EXPECT_TRUE(link.contains(QStringLiteral("&body=What%20went%20wrong%3A%0A")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept")) << "the clipboard is left alone";
    EXPECT_EQ(SupportMail::fallbackAlert(), nullptr);
    EXPECT_FALSE(store->errorMessage()) << "no more 'not available yet'";
}

TEST_F(SupportMailTest, WithoutAMailProgramTheTextGoesToTheClipboardAndAnAlertSaysSo)
{
    mailProgram = false;
    struct Case {
        const char* item;
        BugReport::MailDraft mail;
    };
    // Read once, so that the expected drafts are built from one set of system facts.
    const BugReport::SystemSources sources = BugReport::readSystemSources();
    const Case cases[] = {
        {"Report a Bug…", BugReport::bugReportMail(sources)},
        {"Contact Support…", BugReport::supportMail(sources)},
    };
    for (const Case& c : cases) {
        // Put back in each round; otherwise the first item's text could be mistaken for the
        // second's.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        helpItem(*window, QString::fromUtf8(c.item))->trigger();
        QTest::qWait(10);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.mail.clipboardText()) << c.item;
        EXPECT_TRUE(
            c.mail.clipboardText().startsWith(QStringLiteral("To: ") + c.mail.address + QLatin1Char('\n')));
        QMessageBox* alert = SupportMail::fallbackAlert();
        ASSERT_TRUE(alert) << c.item;
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->text(), QStringLiteral("Vesmor couldn't open your email app"));
        EXPECT_EQ(alert->informativeText(), c.mail.alertText);
        EXPECT_TRUE(alert->informativeText().contains(c.mail.address));
        ASSERT_EQ(alert->buttons().size(), 1);
        // The platform's style may put a mnemonic mark into the button's text.
        EXPECT_EQ(alert->buttons().constFirst()->text().remove(QLatin1Char('&')), QStringLiteral("OK"));
        alert->buttons().constFirst()->click();
        QTest::qWait(10);
    }
    // One link for each of the two items, offered before falling back to the clipboard.
    EXPECT_EQ(opened.size(), 2) << "the link was offered first each time";
}

} // namespace
