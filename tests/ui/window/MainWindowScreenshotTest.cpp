/*
 * Renders main windows to images under several themes, first over a sample book and then over an
 * empty file that is given three accounts and import check rows. Every shot goes through one
 * helper, which switches the theme if needed and names the image after page and theme. The few
 * assertions guard the setup, the sidebar colour and the refused amount; how the pages look is
 * left to the images.
 */
#include "MainWindowFixture.h"
#include "SampleBook.h"
#include "support/WidgetShot.h"

#include "accounts/AddAccountSheet.h"
#include "database/Database.h"
#include "sidebar/SidebarColumn.h"
#include "sidebar/SidebarList.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "widgets/DialogMove.h"
#include "widgets/ValidationMessageView.h"
#include "window/WindowDialogs.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace vesmor;

namespace {

class MainWindowScreenshotTest : public test::ThemedMainWindowFixture {
protected:
    // The theme is applied to the shared store, so it stays on for whatever is shot next. The name
    // and theme id together keep shots of one page in different themes apart, as in
    // mainwindow-home-<id>.
    static QImage shoot(ContentView& window, const Theme& theme, const QString& name)
    {
        if (ThemeStore::shared().current().id != theme.id)
            ThemeStore::shared().apply(theme, false);
        return test::widgetShot(window, QStringLiteral("mainwindow-%1-%2").arg(name, theme.id));
    }
};

TEST_F(MainWindowScreenshotTest, RealisticBookInLightAndDarkThemes)
{
    // The book goes straight into the database, so the store must reload before its accounts can
    // be counted or selected.
    test::writeSampleBook(*store->db());
    store->reload();
    ASSERT_GE(store->accounts().size(), 30);
    ContentView& window = openWindow();
    ASSERT_EQ(window.size(), QSize(1280, 800));

    for (const Theme& theme : {Theme::standard(), Theme::navyDark(), Theme::forest()}) {
        window.setSelection(SidebarItem::of(SidebarItem::Page::home));
        const QImage home = shoot(window, theme, QStringLiteral("home"));
        ASSERT_FALSE(home.isNull());
        // The sampled point is 20 pixels above the bottom edge of the 800 pixel high window. The
        // tolerance of 0.02 on a scale of 0 to 1 allows about 5 of 255 steps. Themes without a
        // sidebar colour skip the check.
        if (theme.sidebarColor) {
            const QColor expected = ThemePaint::color(*theme.sidebarColor);
            EXPECT_NEAR(home.pixelColor(20, 780).blueF(), expected.blueF(), 0.02) << theme.id.toStdString();
        }
        window.setSelection(SidebarItem::accountOf(store->accounts().first().id));
        shoot(window, theme, QStringLiteral("account"));
        area(window).dialogs()->setShowAddAccount(true);
        shoot(window, theme, QStringLiteral("addaccount"));
        auto* sheet = qobject_cast<AddAccountSheet*>(area(window).dialogs()->addAccountSheet()->content());
        ASSERT_TRUE(sheet);
        sheet->nameField()->setText(QStringLiteral("Everyday Checking"));
        // This text cannot be read as an amount, so the click leaves the sheet open with its
        // message, ready for the error shot.
        sheet->balanceField()->setText(QStringLiteral("12,50.x"));
        sheet->addButton()->click();
        ASSERT_TRUE(sheet->validation()->isVisibleTo(sheet));
        shoot(window, theme, QStringLiteral("addaccount-error"));
        area(window).dialogs()->setShowAddAccount(false);
    }
}

TEST_F(MainWindowScreenshotTest, WelcomeAndImportCheckPages)
{
    ContentView& window = openWindow();
    shoot(window, Theme::standard(), QStringLiteral("welcome"));
    shoot(window, Theme::navyDark(), QStringLiteral("welcome"));
    const qint64 checking = makeAccount(QStringLiteral("Everyday Checking"));
    const qint64 visa = makeAccount(QStringLiteral("Visa"), QStringLiteral("creditCard"));
    const qint64 brokerage = makeAccount(QStringLiteral("Brokerage"), QStringLiteral("investment"));
    sql(QStringLiteral("INSERT INTO import_check VALUES (%1, 120000, 120000, 0), (%2, -5000, -3750, 2500),"
                       " (%3, 900000, 900000, 0)")
            .arg(checking)
            .arg(visa)
            .arg(brokerage));
    // The rows were inserted by plain SQL, so the store is reloaded before the page that shows
    // them is selected.
    store->reload();
    window.setSelection(SidebarItem::of(SidebarItem::Page::importCheck));
    shoot(window, Theme::standard(), QStringLiteral("importcheck"));
    shoot(window, Theme::navyDark(), QStringLiteral("importcheck"));
}

} // namespace
