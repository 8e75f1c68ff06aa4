/*
 * Checks that the program never ends silently while a transaction is half typed, for each way of
 * ending listed in Ending. SetUp opens an account's register and types into a new transaction
 * until the store counts the editor as dirty. A test first scripts the answer to the alert, then
 * lets end() take the route given by the parameter, and finally looks at the alert, the editor and
 * the store.
 */
#include "app/OrvandelApp.h"
#include "editor/CalcField.h"
#include "editor/CategoryField.h"
#include "editor/InlineEditor.h"
#include "pane/AccountPane.h"
#include "register/RegisterView.h"
#include "store/AppStore.h"
#include "support/StoreFixture.h"
#include "window/ContentView.h"
#include "window/MainArea.h"
#include "window/PageRouter.h"
#include "window/WindowRegistry.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace vesmor;

namespace {

// The ways the program can be asked to end while a transaction is being typed.
enum class Ending { quitMenu, quitKey, closeLastWindow, logOut };

// The result becomes part of the test's name, where GoogleTest allows only letters, digits and
// underscores, hence "CtrlQ" and not "Ctrl+Q".
const char* nameOf(Ending ending)
{
    switch (ending) {
    case Ending::quitMenu:
        return "QuitMenu";
    case Ending::quitKey:
        return "CtrlQ";
    case Ending::closeLastWindow:
        return "CloseLastWindow";
    case Ending::logOut:
        return "LogOut";
    }
    return "";
}

class QuitWithTyping : public test::StoreFixture, public ::testing::WithParamInterface<Ending> {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        const qint64 checking = makeAccount("Checking");
        app = std::make_unique<OrvandelApp>(*store);
        app->setTerminate([this] { ++terminated; });
        window = app->openMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->setSelection(SidebarItem::accountOf(checking));
        // Lets the page for the chosen account come up before the pane is looked for in it.
        QCoreApplication::processEvents();
        auto* pane = MainArea::of(*window)->router()->page()->findChild<AccountPane*>();
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->registerView()->newTransaction());
        editor = pane->registerView()->editor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor->payeeField()->lineEdit(), "Landlord");
        QTest::keyClicks(editor->paymentField(), "1250.00");
        // Everything below depends on this: without unsaved typing there would be nothing to ask
        // about.
        ASSERT_TRUE(store->editorDirty);
    }

    void TearDown() override
    {
        // Built on the store, so it goes before the store does.
        app.reset();
        StoreFixture::TearDown();
    }

    // Asks the program to end the way under test; for a log-out, whether it may go on.
    bool end()
    {
        switch (GetParam()) {
        case Ending::quitMenu:
            for (QAction* action : window->menuBar()->actions()) {
                if (action->menu() && action->text().remove(QLatin1Char('&')) == QLatin1String("File")) {
                    for (QAction* item : action->menu()->actions()) {
                        if (item->text() == QLatin1String("Quit"))
                            item->trigger();
                    }
                }
            }
            break;
        case Ending::quitKey:
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            // The key goes to the widget that has the focus, as real typing would, so the shortcut
            // has to work from there. This needs the window to be active first.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
            break;
        case Ending::closeLastWindow:
            window->close();
            break;
        case Ending::logOut:
            // A log-out only asks for leave, so the answer is the result itself and the count is
            // not looked at.
            return app->mayEndSession();
        }
        QCoreApplication::processEvents();
        // False may also mean not yet: after a single round of events the end can still be on its
        // way, which the discard test allows for by waiting.
        return terminated > 0;
    }

    std::unique_ptr<OrvandelApp> app;
    // QPointer turns null when its object is deleted, so the tests can ask whether the window and
    // the editor survived.
    QPointer<ContentView> window;
    QPointer<InlineEditor> editor;
    int terminated = 0;
};

TEST_P(QuitWithTyping, KeepEditingLeavesEverythingAsItWas)
{
    // Answers are indexes into the alert's buttons: 0 is Keep Editing, 1 is Discard and Continue.
    prompts.answerAlert(0);
    EXPECT_FALSE(end());
    ASSERT_EQ(prompts.askedAlerts.size(), 1);
    EXPECT_EQ(prompts.askedAlerts[0].message, "You have a transaction that hasn't been saved.");
    EXPECT_EQ(prompts.askedAlerts[0].informativeText,
        "If you quit now, the changes you just typed will be lost. Choose Keep Editing to go back and save "
        "it first.");
    EXPECT_EQ(prompts.askedAlerts[0].buttons, (QStringList {"Keep Editing", "Discard and Continue"}));

    EXPECT_EQ(terminated, 0);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(editor) << "the editor stays open";
    EXPECT_EQ(editor->payeeField()->lineEdit()->text(), "Landlord");
    EXPECT_EQ(editor->paymentField()->text(), "1250.00");
    EXPECT_TRUE(store->editorDirty);
    EXPECT_TRUE(store->fileOpen());
    // A refused end must leave no trace in the store: no quitting flag and no error message.
    EXPECT_FALSE(store->quitting);
    EXPECT_EQ(store->errorMessage(), std::nullopt);
}

// As when switching files: the typing goes, the program ends (a log-out is let go on) and the
// file is closed the careful way.
TEST_P(QuitWithTyping, DiscardAndContinueEndsAsWithoutTyping)
{
    prompts.answerAlert(1);
    // The wait is entered only when end() did not already report success.
    EXPECT_TRUE(end() || QTest::qWaitFor([&] { return terminated > 0; }, 2000));
    EXPECT_EQ(prompts.askedAlerts.size(), 1) << "asked once, not again by the file's closing";
    EXPECT_FALSE(store->editorDirty);
    // Here the program was merely given leave to end, so the table is checked in place of the
    // count and the closed file.
    if (GetParam() == Ending::logOut) {
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions"), 0) << "nothing half typed was saved";
        return;
    }
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(store->db(), nullptr) << "the file was closed on the way out";
}

// Each test runs once per ending, two tests and four values making eight runs, with names that end
// in "/CtrlQ" and the like.
INSTANTIATE_TEST_SUITE_P(Endings, QuitWithTyping,
    ::testing::Values(Ending::quitMenu, Ending::quitKey, Ending::closeLastWindow, Ending::logOut),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(nameOf(info.param)); });

} // namespace
