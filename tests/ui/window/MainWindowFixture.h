#pragma once

#include "graphs/GraphsView.h"
#include "register/RegisterView.h"
#include "schedule/CalendarView.h"
#include "store/AppStore.h"
#include "support/MessageBoxButtons.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemeStore.h"
#include "window/ContentView.h"
#include "window/MainArea.h"
#include "window/PageRouter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace vesmor::test {

// A store on a fresh data file and main windows over it, shown on the offscreen screen.
class MainWindowFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        ThemeStore::shared().setLastSelection({});
        StoreFixture::SetUp();
    }

    void TearDown() override
    {
        windows.clear();
        settle();
        StoreFixture::TearDown();
        ThemeStore::shared().setLastSelection({});
    }

    ContentView& openWindow()
    {
        windows.push_back(std::make_unique<ContentView>(*store));
        ContentView& window = *windows.back();
        window.resize(1280, 800);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        return window;
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static MainArea& area(const ContentView& window) { return *MainArea::of(window); }

    // The title of the page the window shows: the text of a page's title label (named
    // "pageTitle"), or the name of the account whose register it shows; "" otherwise.
    static QString shownTitle(const ContentView& window)
    {
        QWidget* page = area(window).router()->page();
        if (page && page->objectName() == QLatin1String("homeDashboard"))
            return QStringLiteral("Home");
        if (auto* title = page ? page->findChild<QLabel*>(QStringLiteral("pageTitle")) : nullptr)
            return title->text();
        if (auto* graphs = qobject_cast<GraphsView*>(page))
            return GraphKinds::title(graphs->kind());
        if (qobject_cast<CalendarView*>(page))
            return QStringLiteral("Calendar");
        // An account page is known by the register it shows.
        if (auto* shown = page ? page->findChild<RegisterView*>() : nullptr) {
            if (!shown->accountID())
                return QStringLiteral("All Transactions");
            const std::optional<Account> account = shown->store().account(*shown->accountID());
            return account ? account->name : QStringLiteral("Account");
        }
        return {};
    }

    // Presses the button with this text in a message box.
    static bool press(QMessageBox* box, const QString& text)
    {
        const bool clicked = clickButton(box, text);
        settle();
        return clicked;
    }

    ScratchSettings scratch;
    std::vector<std::unique_ptr<ContentView>> windows;
};

// Main windows that follow the built-in themes, for tests that switch between them; each test
// leaves the standard theme behind for the next.
class ThemedMainWindowFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        installThemes();
        MainWindowFixture::SetUp();
    }

    void TearDown() override
    {
        ThemeStore::shared().apply(Theme::standard(), false);
        settle();
        MainWindowFixture::TearDown();
    }
};

} // namespace vesmor::test
