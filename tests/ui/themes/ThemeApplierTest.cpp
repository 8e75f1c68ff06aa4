/*
 * Drives the theme code through real widgets and checks the colours that come out, in palettes and
 * in grabbed pictures. The fixture installs the themes and puts the standard one in force before
 * and after every test, because ThemeStore and the application palette are shared by the whole
 * process. A widget test shows a small window, waits until it is exposed, picks a theme through
 * the store, lets events run and compares palettes or pixels with values computed from the same
 * Theme. Apart from the last test, which builds its window under a dark theme, these windows exist
 * before the switch, so an update in place is what gets tested.
 */
#include "support/ScratchSettings.h"
#include "themes/AmountLabel.h"
#include "themes/CategoryPill.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemePalettes.h"
#include "themes/ThemeStore.h"
#include "themes/ThemeViews.h"
#include "themes/ThemedText.h"
#include "widgets/DialogMove.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

const Theme& builtIn(const QString& id)
{
    // The result refers to an element of this list, so the list has to outlive the caller's use of
    // it. An unknown id throws and fails the test with a message, instead of comparing against
    // some fallback theme.
    for (const Theme& theme : Theme::builtIns()) {
        if (theme.id == id)
            return theme;
    }
    throw std::runtime_error("no such built-in theme");
}

// Colours compared after the trip through an 8-bit picture.
bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    // The channels are judged one by one and the limit is inclusive: with tolerance 2, red 100
    // matches 102 but not 103. Alpha is left out, so a translucent colour can match an opaque one.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string text(const QColor& color)
{
    return color.name(QColor::HexArgb).toStdString();
}

class ThemeApplierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installThemes();
        choose(Theme::standard());
    }

    // Runs even when a test stopped at an ASSERT, so the next test doesn't start on a leftover
    // theme.
    void TearDown() override { choose(Theme::standard()); }

    // Chooses a theme and lets the application take it up, as after a click in the Theme menu.
    static void choose(const Theme& theme)
    {
        // With false the theme stays as chosen. The test in which the desktop turns dark passes
        // true, to have a light and dark pair follow it.
        ThemeStore::shared().apply(theme, false);
        QCoreApplication::processEvents();
        // A second pass takes up work the first one may have queued, such as layout or paint
        // requests after a palette change.
        QCoreApplication::processEvents();
    }

    static QColor systemWindow() { return QGuiApplication::palette().color(QPalette::Window); }

    // As a member it exists before SetUp and until after TearDown, so the fixture's own theme
    // choices fall within its lifetime too.
    test::ScratchSettings settings;
};

TEST_F(ThemeApplierTest, ThemedPaletteFollowsAppearanceAccentAndTint)
{
    const QPalette system = QGuiApplication::palette();
    // Stops here on a dark desktop, where the equalities for the light themes below need not hold.
    ASSERT_FALSE(ThemePaint::isDark(system)) << "the offscreen desktop is light";

    const QPalette standard = ThemePalettes::themed(Theme::standard(), system);
    EXPECT_EQ(standard.color(QPalette::Window), system.color(QPalette::Window));
    // The highlight is the desktop's, deepened only as far as its text needs.
    EXPECT_EQ(standard.color(QPalette::Highlight), ThemePaint::plate(system.color(QPalette::Highlight)).fill);

    const QPalette navy = ThemePalettes::themed(Theme::navy(), system);
    EXPECT_EQ(navy.color(QPalette::Window), system.color(QPalette::Window));
    EXPECT_EQ(navy.color(QPalette::Highlight), ThemePaint::color(*Theme::navy().accent));

    const QPalette navyDark = ThemePalettes::themed(Theme::navyDark(), system);
    EXPECT_TRUE(ThemePaint::isDark(navyDark));
    // The expected window starts from the standard dark palette, not from the light one passed to
    // themed(), and takes in the theme's surface tint at 0.06.
    const QColor tinted = ThemePalettes::mix(ThemePalettes::standardDark().color(QPalette::Window),
        ThemePaint::color(*Theme::navyDark().surfaceTint), 0.06);
    EXPECT_EQ(navyDark.color(QPalette::Window), tinted);
    EXPECT_TRUE(ThemePaint::isDark(ThemePalettes::themed(builtIn("high-contrast-dark"), system)));
}

TEST_F(ThemeApplierTest, ThemeChangeRepaintsOpenWidgetsInPlace)
{
    QWidget window;
    window.resize(320, 160);
    window.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&window);
    auto* pill = new CategoryPill("Groceries", "Food:Groceries");
    // Amounts are whole cents: -123456 reads as -1,234.56 and, being negative, takes the theme's
    // negative colour.
    auto* amount = new AmountLabel(-123456);
    auto* note = new QLabel("Last reconciled in May");
    setTextRole(note, TextRole::secondary);
    column->addWidget(pill);
    column->addWidget(amount);
    column->addWidget(note);
    // The stretch takes the spare height and keeps the three widgets at the top, so the point
    // (300, 150) of the 320 by 160 window shows bare background.
    column->addStretch();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QImage before = window.grab().toImage();
    EXPECT_TRUE(near(before.pixelColor(300, 150), systemWindow())) << text(before.pixelColor(300, 150));
    EXPECT_EQ(amount->text(), "-1,234.56");

    choose(Theme::navyDark());
    const QImage after = window.grab().toImage();
    const QColor expectedWindow
        = ThemePalettes::themed(Theme::navyDark(), QGuiApplication::palette()).color(QPalette::Window);
    EXPECT_TRUE(near(after.pixelColor(300, 150), expectedWindow))
        << text(after.pixelColor(300, 150)) << " " << text(expectedWindow);

    // The pill's dot takes the top-level category's colour from the new palette.
    const QPoint dot = pill->mapTo(&window, QPoint(8 + 3, pill->height() / 2));
    // Food:Groceries is coloured by its top part, Food, which lands on entry 2 of the palette,
    // counted from zero.
    const QColor food = ThemePaint::color(Theme::navyDark().palette->at(2));
    EXPECT_TRUE(near(after.pixelColor(dot), food, 3)) << text(after.pixelColor(dot)) << " " << text(food);
    EXPECT_EQ(CategoryPill::color("Food"), food);

    EXPECT_EQ(amount->palette().color(QPalette::WindowText), ThemePaint::color(*Theme::navyDark().negative));
    // Secondary text: light on the dark window, dimmer than the primary text, and readable.
    const QColor secondary = note->palette().color(QPalette::WindowText);
    // Lightness runs from 0 to 255, so above 128 means the light half.
    EXPECT_GT(secondary.lightness(), 128);
    EXPECT_LT(secondary.lightness(), note->parentWidget()->palette().color(QPalette::WindowText).lightness());
    EXPECT_GE(ThemePaint::contrast(secondary, expectedWindow), ThemePaint::bodyTextContrast);

    // A strong-secondary theme draws secondary text in the primary colour at 80 %.
    choose(builtIn("high-contrast"));
    // Read from the palette and not from the picture, where the 80 % would already be blended into
    // the background.
    EXPECT_NEAR(note->palette().color(QPalette::WindowText).alphaF(), 0.8, 0.01);
    EXPECT_EQ(
        amount->palette().color(QPalette::WindowText), ThemePaint::color(*builtIn("high-contrast").negative));

    // Zero is drawn in the ordinary text colour, whatever the theme.
    amount->setCents(0);
    EXPECT_EQ(amount->palette().color(QPalette::WindowText), window.palette().color(QPalette::WindowText));

    choose(Theme::standard());
    const QImage back = window.grab().toImage();
    // Nothing of the two themes in between may stick to the window's palette.
    EXPECT_TRUE(near(back.pixelColor(300, 150), systemWindow()));
}

TEST_F(ThemeApplierTest, DesktopTurningDarkSwitchesAFollowedPairInPlace)
{
    QWidget window;
    window.resize(200, 100);
    window.setAutoFillBackground(true);
    auto* field = new QLineEdit("typed", &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ThemeStore& store = ThemeStore::shared();
    store.apply(Theme::graphite(), true);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(store.effective(), Theme::graphite());
    // Taken once the store has settled on graphite, so the single step expected below counts the
    // desktop's switch alone.
    const int version = store.version();

    // The desktop changes its palette, the way a switch to dark mode arrives.
    const QPalette light = QGuiApplication::palette();
    QGuiApplication::setPalette(ThemePalettes::standardDark());
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.systemDark(); }, 3000));
    EXPECT_EQ(store.effective(), Theme::graphiteDark());
    EXPECT_EQ(store.version(), version + 1);
    // The store can name the new theme before the widgets show it, so this waits for the applier
    // and for a real pixel. The point (190, 90) is near the bottom right corner, away from the
    // field at the top left.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return ThemeApplier::instance()->theme() == Theme::graphiteDark()
                && near(window.grab().toImage().pixelColor(190, 90),
                    ThemePalettes::themed(Theme::graphiteDark(), QGuiApplication::palette())
                        .color(QPalette::Window));
        },
        3000));
    EXPECT_EQ(field->text(), "typed");

    // The application palette outlives the test, so the light one has to be put back for those
    // that follow. It also takes the pair through its other direction.
    QGuiApplication::setPalette(light);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !store.systemDark(); }, 3000));
    EXPECT_EQ(store.effective(), Theme::graphite());
}

TEST_F(ThemeApplierTest, OpenSheetKeepsItsTypingAcrossThemeChanges)
{
    QWidget window;
    window.resize(600, 400);
    auto* content = new QWidget;
    auto* host = new DialogHost(content, &window);
    host->resize(window.size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // QPointer turns null when the field is deleted, so a lost sheet fails a check instead of
    // leaving a dangling pointer. Were the builder run again, it would store a new field here, and
    // the text and cursor checks would catch that.
    QPointer<QLineEdit> field;
    movableSheet(content, [&] {
        auto* sheet = new QWidget;
        auto* column = new QVBoxLayout(sheet);
        field = new QLineEdit;
        column->addWidget(field);
        return sheet;
    });
    ASSERT_TRUE(field);
    field->setFocus();
    QTest::keyClicks(field, "Rent for March");
    // A field refilled with setText would have its cursor at the end, position 14. Position 4,
    // just after "Rent", tells an untouched field from a refilled one.
    field->setCursorPosition(4);
    QWidget* card = DialogHost::cardContaining(field);

    choose(Theme::plumDark());
    choose(builtIn("high-contrast"));

    ASSERT_TRUE(field) << "the field was rebuilt";
    EXPECT_EQ(field->text(), "Rent for March");
    EXPECT_EQ(field->cursorPosition(), 4);
    EXPECT_EQ(DialogHost::cardContaining(field), card);
    EXPECT_EQ(host->stack().size(), 1);
    // Shows that the sheet was restyled and not merely left alone: its highlight is the last
    // theme's accent.
    EXPECT_EQ(
        field->palette().color(QPalette::Highlight), ThemePaint::color(*builtIn("high-contrast").accent));
}

TEST_F(ThemeApplierTest, SidebarSkinsColourTheColumnOnlyWhenTheThemeSaysSo)
{
    QWidget window;
    window.resize(400, 300);
    auto* sidebar = new QWidget(&window);
    sidebar->setGeometry(0, 0, 180, 300);
    auto* list = new QListView(sidebar);
    list->setGeometry(0, 40, 180, 260);
    auto* caption = new QLabel("Accounts", sidebar);
    setTextRole(caption, TextRole::secondary);
    SidebarSkin::install(sidebar);
    SidebarListSkin::install(list);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_FALSE(sidebar->autoFillBackground());
    EXPECT_TRUE(list->viewport()->autoFillBackground());

    choose(Theme::forest());
    const QColor sidebarColor = ThemePaint::color(*Theme::forest().sidebarColor);
    EXPECT_TRUE(sidebar->autoFillBackground());
    EXPECT_EQ(sidebar->palette().color(QPalette::Window), sidebarColor);
    // The list stops filling its own background so that the sidebar's colour shows through. The
    // pixel at (90, 200) read below lies inside the list, which starts at y = 40.
    EXPECT_FALSE(list->viewport()->autoFillBackground());
    // Light text on the sidebar colour although the theme is a light one.
    const QColor captionInk = caption->palette().color(QPalette::WindowText);
    EXPECT_GT(captionInk.lightness(), sidebarColor.lightness() + 80) << captionInk.name().toStdString();
    EXPECT_GE(ThemePaint::contrast(captionInk, sidebarColor), ThemePaint::bodyTextContrast);
    const QImage picture = window.grab().toImage();
    EXPECT_TRUE(near(picture.pixelColor(90, 200), sidebarColor)) << text(picture.pixelColor(90, 200));
    EXPECT_FALSE(near(picture.pixelColor(300, 200), sidebarColor));

    choose(Theme::standard());
    EXPECT_FALSE(sidebar->autoFillBackground());
    EXPECT_TRUE(list->viewport()->autoFillBackground());
    EXPECT_LT(caption->palette().color(QPalette::WindowText).lightness(), 128);
}

TEST_F(ThemeApplierTest, HeaderBannerAddsItsBandAndPaddingOnlyWithAHeaderColour)
{
    QWidget page;
    page.resize(300, 80);
    auto* header = new QWidget(&page);
    auto* row = new QVBoxLayout(header);
    // With the layout's own margins at zero, the header's contentsMargins are the only padding,
    // and those are what the skin changes.
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel("Everyday Checking");
    title->setMinimumHeight(40);
    row->addWidget(title);
    HeaderBannerSkin::install(header);
    header->setGeometry(0, 0, 300, 60);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(header->contentsMargins(), QMargins(0, 0, 0, 0));

    choose(Theme::emberDark());
    EXPECT_EQ(header->contentsMargins(), QMargins(12, 10, 12, 2));
    const QImage picture = page.grab().toImage();
    const QColor banner = ThemePaint::color(*Theme::emberDark().headerColor);
    // The header sits at the page's origin, so page and header coordinates agree. The point is
    // just inside the padding of 12 and 10 pixels and above the title's vertically centred text.
    EXPECT_TRUE(near(picture.pixelColor(16, 13), banner, 4)) << text(picture.pixelColor(16, 13));
    // Outside the band: the page's own background.
    EXPECT_TRUE(near(picture.pixelColor(4, 13), page.palette().color(QPalette::Window)))
        << text(picture.pixelColor(4, 13));
    EXPECT_GT(title->palette().color(QPalette::WindowText).lightness(), 200);

    choose(Theme::standard());
    EXPECT_EQ(header->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_TRUE(near(page.grab().toImage().pixelColor(16, 13), page.palette().color(QPalette::Window)));
}

// A page is built on its own and moved into the window when first shown; its role texts must
// then read on the window's theme, not keep a colour worked out on the desktop's palette.
TEST_F(ThemeApplierTest, RoleTextOfAViewBuiltOnItsOwnTakesTheWindowsTheme)
{
    // The theme is in force before the window is built, so no later theme change can come along
    // and correct the label's colour.
    choose(Theme::navyDark());
    QWidget window;
    window.resize(320, 120);
    auto* column = new QVBoxLayout(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* view = new QWidget;
    auto* note = new QLabel("Nothing imported yet.", view);
    setTextRole(note, TextRole::secondary);
    (new QVBoxLayout(view))->addWidget(note);
    // Asked for its size before it has a place, as a page's layout asks its labels.
    note->ensurePolished();
    // The layout gives the view its new parent here, and with it the window's palette. The label
    // was already polished on the light desktop palette, so its colour has to be worked out again;
    // a kept one would be dark and fail the lightness check.
    column->addWidget(view);
    QCoreApplication::processEvents();

    const QColor ground = window.palette().color(QPalette::Window);
    const QColor ink = note->palette().color(QPalette::WindowText);
    EXPECT_GT(ink.lightness(), 128) << text(ink);
    EXPECT_GE(ThemePaint::contrast(ink, ground), ThemePaint::bodyTextContrast)
        << text(ink) << " on " << text(ground);
}

} // namespace
