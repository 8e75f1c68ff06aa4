/*
 * Tests the splash card and the About window as drawn: their texts, colours, and how the card
 * comes and goes. The card lives behind static calls: show() and showOnceDrawn() bring it up,
 * current() gives the shown one, and dismiss(), a click or its own timer fades it, after which it
 * is deleted. Tests hold it in a QPointer to see that deletion. The theme store and the card
 * outlast a single test, so TearDown puts both back.
 */
#include "app/AboutView.h"
#include "app/AboutWindow.h"
#include "app/Branding.h"
#include "app/SplashScreen.h"
#include "support/ScratchSettings.h"
#include "support/WidgetShot.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Events can post further events, so the loop runs several times; it does not wait for timers.
void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

QImage shoot(QWidget& widget, const QString& name)
{
    return test::widgetShot(widget, name);
}

// Collects the labels at any depth, hidden ones included, so a match shows that the text exists
// but not that it can be seen.
QStringList labelTexts(const QWidget* root)
{
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

class SplashAndAboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installThemes();
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/vesmor/icons/vesmor.svg")));
    }
    void TearDown() override
    {
        SplashScreen::dismiss();
        // The store is shared by the process, and some tests here leave it on a dark theme.
        ThemeStore::shared().apply(Theme::standard(), false);
        // A dismissed card is still fading and is deleted only afterwards; waiting a little longer
        // than the fade keeps it out of the next test.
        QTest::qWait(SplashScreen::fadeMs + 100);
    }

    test::ScratchSettings settings;
};

TEST_F(SplashAndAboutTest, SplashFloatsWithoutFrameAndGoesByItself)
{
    SplashScreen::show();
    // Turns null by itself when the card is deleted, which is how the end of its life is noticed
    // below.
    QPointer<SplashScreen> card = SplashScreen::current();
    ASSERT_TRUE(card);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card.data()));
    EXPECT_TRUE(card->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(card->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(card->size(), QSize(560, 470));
    EXPECT_EQ(card->accessibleName(), QStringLiteral("Vesmor by Kelmarrow, version ") + Branding::version());
    const QStringList texts = labelTexts(card);
    EXPECT_TRUE(texts.contains(QStringLiteral("Vesmor")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Version ") + Branding::version()));
    EXPECT_TRUE(texts.contains(Branding::webDomain()));
    EXPECT_TRUE(texts.contains(Branding::rightsLine()));
    const QImage picture = shoot(*card, QStringLiteral("splash"));
    // The picture is measured in device pixels while the points are in logical ones: at a ratio of
    // 2, the point (280, 240) is pixel (560, 480).
    const double ratio = picture.devicePixelRatio();
    EXPECT_EQ(picture.pixelColor(QPoint(280, 240) * ratio).rgb(), SplashScreen::navy.rgb()) << "navy card";
    EXPECT_EQ(picture.pixelColor(QPoint(1, 1) * ratio).alpha(), 0) << "rounded corners";

    // A second call while the card is up keeps the same card.
    SplashScreen::show();
    EXPECT_EQ(SplashScreen::current(), card.data()) << "one card at a time";

    // Stops 600 ms before the card's time is over. The wait after the check allows for those 600,
    // the fade and another second.
    QTest::qWait(SplashScreen::lifetimeMs - 600);
    EXPECT_TRUE(card && card->isVisible()) << "still up before its time";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !card; }, 600 + SplashScreen::fadeMs + 1000));
    EXPECT_EQ(SplashScreen::current(), nullptr);
}

// The card waits for the main window's first picture, and never comes over a question that is
// already up, such as the password of the file being opened.
TEST_F(SplashAndAboutTest, TheSplashFollowsTheWindowsFirstPaintButNotOverAQuestion)
{
    QWidget window;
    window.resize(300, 200);
    SplashScreen::showOnceDrawn(&window);
    // The window exists but is not shown yet, so handling events must not bring up the card.
    settle();
    EXPECT_EQ(SplashScreen::current(), nullptr) << "nothing before the window is drawn";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Tries again while events run, because the card need not be there the moment the window is
    // exposed.
    QTRY_VERIFY(SplashScreen::current() != nullptr);
    SplashScreen::dismiss();

    QWidget asking;
    asking.resize(300, 200);
    SplashScreen::showOnceDrawn(&asking);
    QDialog password;
    password.setModal(true);
    // The question is up before the window is first painted, the order in which a password prompt
    // meets a newly opened file.
    password.show();
    asking.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&asking));
    // Nothing can be waited for when nothing should happen, so a card that came anyway gets a
    // moment to appear.
    QTest::qWait(50);
    EXPECT_EQ(SplashScreen::current(), nullptr);
}

TEST_F(SplashAndAboutTest, AClickFadesTheSplashAtOnce)
{
    SplashScreen::show();
    QPointer<SplashScreen> card = SplashScreen::current();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card.data()));
    QTest::mouseClick(card.data(), Qt::LeftButton, {}, QPoint(40, 400));
    // current() lets go of the card when the fade starts, while the widget itself lives on until
    // the fade ends.
    EXPECT_EQ(SplashScreen::current(), nullptr) << "fading: no longer the shown card";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !card; }, SplashScreen::fadeMs + 1000));

    // A new one may come up afterwards; the first one's timer leaves it alone.
    SplashScreen::show();
    EXPECT_NE(SplashScreen::current(), nullptr);
}

TEST_F(SplashAndAboutTest, AboutWindowNamesTheProgramAndItsMakerLightAndDark)
{
    AboutWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* about = qobject_cast<AboutView*>(window.content());
    ASSERT_TRUE(about);
    const QStringList texts = labelTexts(about);
    for (const QString& line : {QStringLiteral("Vesmor"), QStringLiteral("Version ") + Branding::version(),
             Branding::tagline(), Branding::legalNotice(), Branding::rightsLine()})
        EXPECT_TRUE(texts.contains(line)) << line.toStdString();
    EXPECT_TRUE(about->websiteLink()->text().contains(Branding::websiteURL().toString()));
    EXPECT_TRUE(about->websiteLink()->text().contains(Branding::webDomain()));
    ASSERT_TRUE(about->contactLink());
    EXPECT_TRUE(about->contactLink()->text().contains(QStringLiteral("mailto:") + Branding::contactMail()));
    EXPECT_TRUE(about->findChild<QLabel*>(QStringLiteral("appIcon")));
    // The first half runs under the standard theme that the previous TearDown, or the start of the
    // process, has left.
    EXPECT_FALSE(about->showsDarkLogo());
    shoot(window, QStringLiteral("about-light"));

    ThemeStore::shared().apply(Theme::navyDark(), false);
    // The same open window has to change its logo; it is not built again.
    settle();
    EXPECT_TRUE(about->showsDarkLogo()) << "the logo follows the window's appearance";
    shoot(window, QStringLiteral("about-dark"));
}

// The window made for the first time under a dark theme takes the theme's colours at once, not
// those of the light palette it was built beside.
TEST_F(SplashAndAboutTest, AboutWindowFirstOpenedUnderADarkThemeReads)
{
    // Each round builds a new window after the theme is applied, so its colours can't come from a
    // later change of theme.
    for (const Theme& theme : {Theme::navyDark(), Theme::standard()}) {
        ThemeStore::shared().apply(theme, false);
        settle();
        AboutWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        // The active group is read for both ground and ink, so the result does not depend on which
        // window has the focus.
        const QColor ground = window.palette().color(QPalette::Active, QPalette::Window);
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            // Text beginning with "<" is rich text, which can carry colours of its own, so the
            // label's palette would not tell how it is drawn.
            if (label->text().isEmpty() || label->text().startsWith(QLatin1Char('<')))
                continue;
            const QColor ink = label->palette().color(QPalette::Active, QPalette::WindowText);
            EXPECT_GE(ThemePaint::contrast(ink, ground), ThemePaint::bodyTextContrast)
                << theme.id.toStdString() << ": " << label->text().toStdString() << ", "
                << ink.name().toStdString() << " on " << ground.name().toStdString();
        }
    }
}

} // namespace
