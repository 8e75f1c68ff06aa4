// Text must stay readable in every built-in theme, on a light and on a dark desktop: the ratios
// of the accessibility guidelines (4.5:1 for text, 3:1 for the focus ring) are computed here for
// every colour role the views draw text in, from the same functions the views call.

#include "accounts/ReconcilePanel.h"
#include "editor/InlineEditor.h"
#include "editor/SplitEditor.h"
#include "import/ImportRowsModel.h"
#include "register/RegisterDelegate.h"
#include "budget/BudgetTile.h"
#include "home/CardAccent.h"
#include "support/ScratchSettings.h"
#include "themes/AmountLabel.h"
#include "themes/PaintedText.h"
#include "themes/ThemePaint.h"
#include "themes/ThemePalettes.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/ProminentButton.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace vesmor;

namespace {

// The default bar for anything drawn as text; checks of the focus ring and of large figures pass
// largeTextContrast instead.
constexpr double text = ThemePaint::bodyTextContrast;

// The ink is written with its alpha, because a translucent ink reads differently from its plain
// colour; the ground is written as an opaque colour.
std::string describe(const QColor& ink, const QColor& background)
{
    return (ink.name(QColor::HexArgb) + QStringLiteral(" on ") + background.name()).toStdString();
}

// One theme on one desktop: the palette every widget gets, and a page that carries it.
struct Scene {
    Theme theme;
    bool darkDesktop;
    // The theme already laid over the chosen desktop palette, so the tests take their colours from
    // here and never from the machine they run on.
    QPalette palette;

    // Each test loops over all scenes in one body, so a failure can only be traced to its theme
    // and desktop through this name in the message.
    std::string name() const
    {
        return (theme.id
            + (darkDesktop ? QStringLiteral(" on a dark desktop") : QStringLiteral(" on a light desktop")))
            .toStdString();
    }
};

// Pairs each built-in theme with the light and then the dark standard palette, so five themes
// would give ten scenes. The list is built afresh on each call, and a theme added to builtIns() is
// covered without any change here.
QList<Scene> scenes()
{
    QList<Scene> all;
    for (const Theme& theme : Theme::builtIns()) {
        for (bool dark : {false, true}) {
            const QPalette desktop = dark ? ThemePalettes::standardDark() : ThemePalettes::standardLight();
            all.append({theme, dark, ThemePalettes::themed(theme, desktop)});
        }
    }
    return all;
}

// Fixture for tests that switch the shared theme: it puts the standard theme back afterwards and
// holds the checks common to several tests.
class ContrastTest : public ::testing::Test {
protected:
    // The store is shared by the whole process, so a scene's theme left in it would carry over
    // into the next test.
    void TearDown() override { ThemeStore::shared().apply(Theme::standard(), false); }

    // Expects `ink` to read on both backgrounds of `palette`, the window and the lists.
    static void expectReadable(
        const QColor& ink, const QPalette& palette, double ratio, const std::string& what)
    {
        // The same ink may be drawn on the window or in a list, so it has to pass on both; passing
        // on one says nothing about the other.
        for (QPalette::ColorRole ground : {QPalette::Window, QPalette::Base}) {
            const QColor background = palette.color(QPalette::Active, ground);
            // EXPECT rather than ASSERT lets the loops go on after a failure, so one run reports
            // every failing pair. A contrast exactly at the ratio passes.
            EXPECT_GE(ThemePaint::contrast(ink, background), ratio)
                << what << ": " << describe(ink, background);
        }
    }

    // GoogleTest builds a new fixture for each test and destroys its members only after TearDown,
    // so this still exists while the standard theme is being applied.
    test::ScratchSettings settings;
};

TEST_F(ContrastTest, PaletteTextSelectionAndLinksRead)
{
    for (const Scene& scene : scenes()) {
        const QPalette& p = scene.palette;
        // Only the Active group is read; disabled and inactive colours are not held to these
        // ratios here.
        const auto color = [&p](QPalette::ColorRole role) { return p.color(QPalette::Active, role); };
        EXPECT_GE(ThemePaint::contrast(color(QPalette::WindowText), color(QPalette::Window)), text)
            << scene.name();
        EXPECT_GE(ThemePaint::contrast(color(QPalette::Text), color(QPalette::Base)), text) << scene.name();
        EXPECT_GE(ThemePaint::contrast(color(QPalette::ButtonText), color(QPalette::Button)), text)
            << scene.name();
        // Selected text is drawn on the highlight, so that is its ground, not the window or the
        // list.
        EXPECT_GE(ThemePaint::contrast(color(QPalette::HighlightedText), color(QPalette::Highlight)), text)
            << scene.name() << ": a selected row, "
            << describe(color(QPalette::HighlightedText), color(QPalette::Highlight));
        expectReadable(color(QPalette::Link), p, text, scene.name() + ": links");
        // The ring is a shape and not text, so the lower ratio applies, but it too must show on
        // both the window and the lists.
        expectReadable(
            ThemePaint::focusRing(p), p, ThemePaint::largeTextContrast, scene.name() + ": focus ring");
    }
}

TEST_F(ContrastTest, TextRolesAndAmountsReadOnThePage)
{
    for (const Scene& scene : scenes()) {
        // setTextRole and AmountLabel are given no theme, so the scene's theme has to be in the
        // shared store before the widgets are made.
        ThemeStore::shared().apply(scene.theme, false);
        // Declared before its children so that they are destroyed first; a child on the stack that
        // outlived its parent would be deleted twice.
        QWidget page;
        page.setPalette(scene.palette);
        // The roles are listed by hand: a new TextRole that needs to be readable is only checked
        // once it is added here.
        for (TextRole role : {TextRole::secondary, TextRole::positive, TextRole::negative, TextRole::info,
                 TextRole::warning, TextRole::accent}) {
            QLabel label(QStringLiteral("Text"), &page);
            setTextRole(&label, role);
            // The ink is read back from the label, as a QLabel draws its text in WindowText, while
            // the grounds come from the scene's palette, which the label cannot have changed.
            expectReadable(label.palette().color(QPalette::Active, QPalette::WindowText), scene.palette, text,
                scene.name() + ": text role " + std::to_string(int(role)));
        }
        // One amount on each side of zero, -12.50 and 12.50, so that both signs are measured.
        for (qint64 cents : {-1250, 1250}) {
            AmountLabel amount(cents, &page);
            expectReadable(amount.palette().color(QPalette::Active, QPalette::WindowText), scene.palette,
                text, scene.name() + ": amount " + std::to_string(cents));
        }
    }
}

// Money and the dimmed figures beside it, as each view computes its ink for a theme, on the
// ground that view draws it on. A view's roles sit in one list; every list is checked in every
// built-in theme on both desktops.
struct InkOnGround {
    QColor ink;
    QColor ground;
};
// A named ink whose colour is worked out later: the lists are built once, and expectRolesRead then
// calls inkOf for each scene.
struct InkRole {
    std::string name;
    std::function<InkOnGround(const Scene&)> inkOf;
};

// Five inks on three row grounds give fifteen roles. The ground comes from the same moneyInk
// result as the ink, so a selected row's text is measured on the selected row and not on the plain
// list.
QList<InkRole> registerRoles()
{
    using Ground = RegisterDelegate::RowGround;
    QList<InkRole> roles;
    for (const auto& [ground, where] : {std::pair {Ground::plain, "row"},
             std::pair {Ground::selected, "selected row"}, std::pair {Ground::splitLine, "split line"}}) {
        // The ground is captured by value, and this lambda is copied into each role, because the
        // roles run after the loop and this function have ended; references would dangle.
        const auto ink
            = [ground](const Scene& s) { return RegisterDelegate::moneyInk(s.theme, s.palette, ground); };
        const std::string at = std::string(" on a ") + where;
        roles.append({"register payment" + at, [ink](const Scene& s) {
                          return InkOnGround {ink(s).text, ink(s).ground};
                      }});
        roles.append({"register deposit" + at, [ink](const Scene& s) {
                          return InkOnGround {ink(s).deposit, ink(s).ground};
                      }});
        roles.append({"register balance" + at, [ink](const Scene& s) {
                          return InkOnGround {ink(s).balance, ink(s).ground};
                      }});
        roles.append({"register negative balance" + at, [ink](const Scene& s) {
                          return InkOnGround {ink(s).negativeBalance, ink(s).ground};
                      }});
        roles.append({"register memo and split amounts" + at, [ink](const Scene& s) {
                          return InkOnGround {ink(s).secondary, ink(s).ground};
                      }});
    }
    return roles;
}

// The editor has its own ground, so these inks are measured on InlineEditor::ground and not on a
// palette role. Zero and a negative remainder are separate roles because unallocatedInk takes the
// amount into account.
QList<InkRole> editorRoles()
{
    const auto editor = [](const Scene& s) { return InlineEditor::ground(s.theme, s.palette); };
    return {
        {"editor unallocated 0.00",
            [editor](const Scene& s) {
                return InkOnGround {SplitEditor::unallocatedInk(s.theme, s.palette, 0), editor(s)};
            }},
        {"editor unallocated -12.50",
            [editor](const Scene& s) {
                return InkOnGround {SplitEditor::unallocatedInk(s.theme, s.palette, -1250), editor(s)};
            }},
        {"editor split total on its chip",
            [editor](const Scene& s) {
                // The total sits on a chip, so it is measured on a mix of the editor's ground with
                // a 0.08 share of the text colour. The check speaks for the real chip only while
                // the editor paints it with that same share.
                const QColor chip = ThemePalettes::mix(
                    editor(s), s.palette.color(QPalette::Active, QPalette::WindowText), 0.08);
                return InkOnGround {SplitEditor::totalInk(s.theme, s.palette), chip};
            }},
    };
}

// Three amounts, each included and left out, give six roles, all on the list's Base. A failure
// reads, for instance, "import review amount -1250 left out".
QList<InkRole> importReviewRoles()
{
    QList<InkRole> roles;
    for (const qint64 cents : {-1250, 0, 1250}) {
        for (const bool included : {true, false}) {
            roles.append({"import review amount " + std::to_string(cents) + (included ? "" : " left out"),
                [cents, included](const Scene& s) {
                    return InkOnGround {ImportRowsModel::amountInk(s.theme, s.palette, cents, included),
                        s.palette.color(QPalette::Active, QPalette::Base)};
                }});
        }
    }
    return roles;
}

// A settled difference of 0 and an open one of 1000 are separate roles, since differenceInk is
// given the amount; the plain figures make the third. All three lie on the panel's own ground.
QList<InkRole> reconcileBarRoles()
{
    QList<InkRole> roles;
    for (const qint64 difference : {0, 1000}) {
        roles.append({"reconcile bar difference " + std::to_string(difference), [difference](const Scene& s) {
                          return InkOnGround {ReconcilePanel::differenceInk(s.theme, s.palette, difference),
                              ReconcilePanel::ground(s.theme, s.palette)};
                      }});
    }
    roles.append({"reconcile bar figures", [](const Scene& s) {
                      return InkOnGround {ReconcilePanel::figureInk(s.theme, s.palette),
                          ReconcilePanel::ground(s.theme, s.palette)};
                  }});
    return roles;
}

// Checks each role in each scene. The scene is handed to inkOf, so unlike the widget tests this
// does not put the theme in the shared store.
void expectRolesRead(const QList<InkRole>& roles)
{
    for (const Scene& scene : scenes()) {
        for (const InkRole& role : roles) {
            const InkOnGround drawn = role.inkOf(scene);
            EXPECT_GE(ThemePaint::contrast(drawn.ink, drawn.ground), text)
                << scene.name() << ": " << role.name << ", " << describe(drawn.ink, drawn.ground);
        }
    }
}

// The texts the pages paint themselves: secondary lines of lists and reports (insight details,
// account kinds, report percentages and subtitles), the captions of the budget tiles on their
// tinted fill, and the titles and links of the Home cards on the card's panel.
TEST_F(ContrastTest, PaintedPageTextsRead)
{
    for (const Scene& scene : scenes()) {
        ThemeStore::shared().apply(scene.theme, false);
        expectReadable(PaintedText::secondaryInk(scene.theme, scene.palette), scene.palette, text,
            scene.name() + ": painted secondary text");
        QWidget page;
        page.setPalette(scene.palette);
        for (BudgetTone tone : {BudgetTone::positive, BudgetTone::warning, BudgetTone::negative,
                 BudgetTone::info, BudgetTone::accent}) {
            BudgetTile tile(&page);
            // Only the tone is set; the other figures keep their defaults, because colours are
            // measured here and not the content.
            BudgetTileFigures figures;
            figures.tone = tone;
            // The tone has to be set before the ground, the caption colour and the value's palette
            // are read, so that all three belong to the tone under test.
            tile.setFigures(figures);
            const QColor ground = tile.ground();
            EXPECT_GE(ThemePaint::contrast(tile.captionColor(), ground), text)
                << scene.name() << ": budget tile caption, tone " << int(tone) << ", "
                << describe(tile.captionColor(), ground);
            const QColor figure = tile.valueLabel()->palette().color(QPalette::Active, QPalette::WindowText);
            // The tile's figure is held to the large-text ratio, while the caption above must meet
            // the full body-text one.
            EXPECT_GE(ThemePaint::contrast(figure, ground), ThemePaint::largeTextContrast)
                << scene.name() << ": budget tile figure, " << describe(figure, ground);
        }
        const QColor panel = scene.palette.color(QPalette::Active, QPalette::Base);
        // Listed by hand like the text roles: a new CardAccent has to be added here to be checked.
        for (CardAccent accent : {CardAccent::bank, CardAccent::credit, CardAccent::investment,
                 CardAccent::assets, CardAccent::liabilities, CardAccent::netWorth, CardAccent::reminders,
                 CardAccent::calendar, CardAccent::income, CardAccent::debt, CardAccent::ratios,
                 CardAccent::incomeExpenses, CardAccent::insights, CardAccent::budget, CardAccent::recent}) {
            const QColor link = CardAccents::titleInk(accent, scene.palette);
            EXPECT_GE(ThemePaint::contrast(link, panel), text)
                << scene.name() << ": Home card title and link, accent " << int(accent) << ", "
                << describe(link, panel);
        }
    }
}

TEST_F(ContrastTest, MoneyInTheRegisterEditorImportReviewAndReconcileBarReads)
{
    expectRolesRead(registerRoles());
    expectRolesRead(editorRoles());
    expectRolesRead(importReviewRoles());
    expectRolesRead(reconcileBarRoles());
}

TEST_F(ContrastTest, ProminentButtonsCarryReadableText)
{
    for (const Scene& scene : scenes()) {
        ThemeStore::shared().apply(scene.theme, false);
        QWidget page;
        page.setPalette(scene.palette);
        QPushButton button(QStringLiteral("Add an Account…"), &page);
        setProminent(&button);
        // Both colours are read from the button after setProminent, because its text lies on the
        // button's own fill and not on the page.
        const QColor fill = button.palette().color(QPalette::Active, QPalette::Button);
        const QColor ink = button.palette().color(QPalette::Active, QPalette::ButtonText);
        EXPECT_GE(ThemePaint::contrast(ink, fill), text) << scene.name() << ": " << describe(ink, fill);
    }
}

TEST_F(ContrastTest, ColouredSidebarsAndBannersCarryReadableText)
{
    for (const Scene& scene : scenes()) {
        const QColor accent = ThemePaint::accent(scene.theme, scene.palette);
        // Both colours are optional: a theme that sets neither passes through this loop without a
        // check.
        for (const std::optional<ThemeColor>& band : {scene.theme.sidebarColor, scene.theme.headerColor}) {
            if (!band)
                continue;
            // The band gets a palette of its own, and its ground is read back from that palette,
            // so ink and ground below come from one source. The accent is still the one reckoned
            // from the scene's palette.
            const QPalette on = ThemePalettes::onColor(scene.palette, ThemePaint::color(*band), accent);
            const QColor ground = on.color(QPalette::Active, QPalette::Window);
            const auto expect = [&](const QColor& ink, double ratio, const char* what) {
                EXPECT_GE(ThemePaint::contrast(ink, ground), ratio)
                    << scene.name() << ": " << what << ", " << describe(ink, ground);
            };
            expect(on.color(QPalette::Active, QPalette::WindowText), text, "text");
            // The secondary ink goes through readableText with the band's palette before it is
            // measured, so the adjusted colour is what must pass.
            expect(ThemePaint::readableText(ThemePaint::secondaryText(scene.theme, on), on), text,
                "secondary text");
            expect(ThemePaint::focusRing(on), ThemePaint::largeTextContrast, "focus ring");
            // Selected text lies on the highlight, so it cannot use the lambda above, which
            // measures against the band's ground.
            const QColor highlight = on.color(QPalette::Active, QPalette::Highlight);
            EXPECT_GE(
                ThemePaint::contrast(on.color(QPalette::Active, QPalette::HighlightedText), highlight), text)
                << scene.name() << ": selected text";
        }
        // The selected row of a coloured sidebar is a light veil under the ordinary text.
        if (scene.theme.sidebarColor) {
            const QColor sidebar = ThemePaint::color(*scene.theme.sidebarColor);
            const QPalette on = ThemePalettes::onColor(scene.palette, sidebar, accent);
            // White mixed in lightens the ground and so lowers the contrast of light text: text
            // that passes on the bare sidebar may still fail on the selected row.
            const QColor veil = ThemePalettes::mix(sidebar, Qt::white, 0.22);
            EXPECT_GE(ThemePaint::contrast(on.color(QPalette::Active, QPalette::WindowText), veil), text)
                << scene.name() << ": the selected row";
        }
    }
}

TEST_F(ContrastTest, ReadableKeepsHueAndMovesOnlyAsFarAsNeeded)
{
    const QColor white(Qt::white);
    const QColor green = QColor::fromRgbF(0.204f, 0.78f, 0.349f);
    // ASSERT, because the rest proves nothing if the green already reads. On white it reaches only
    // about 2.2:1, so readable() has to change it.
    ASSERT_LT(ThemePaint::contrast(green, white), 2.5)
        << "the desktop's green is too light for text as it is";
    const QColor deeper = ThemePaint::readable(green, white);
    EXPECT_GE(ThemePaint::contrast(deeper, white), text);
    // Together with the line above this pins the result between 4.5 and 4.6; simply returning
    // black would pass the lower bound but fail here.
    EXPECT_LT(ThemePaint::contrast(deeper, white), text + 0.1) << "no darker than it must be";
    // Hue runs from 0 to 1, so 0.02 allows a drift of about 7 degrees.
    EXPECT_NEAR(deeper.hslHueF(), green.hslHueF(), 0.02);

    const QColor dark(30, 30, 33);
    EXPECT_EQ(ThemePaint::readable(white, dark), white) << "a colour that reads stays as it is";
    const QColor navy = QColor::fromRgbF(0.24f, 0.34f, 0.86f);
    // The navy has only about 2.8:1 on this ground, and darkening it would make that worse, so the
    // correction must go the other way than on white.
    EXPECT_GT(ThemePaint::readable(navy, dark).lightness(), navy.lightness()) << "on dark, lighter";
    // Checks the formula that all the other tests rest on: black on white gives (1 + 0.05) / (0 +
    // 0.05) = 21, the highest ratio there is.
    EXPECT_NEAR(ThemePaint::contrast(QColor(Qt::black), white), 21.0, 0.01);
}

// What reaches the screen is 8 bits a channel: a colour made readable must stay so once rounded
// to them, where a colour found just at the ratio may round back under it.
TEST_F(ContrastTest, ReadableHoldsOnceRoundedToTheScreensColours)
{
    // Light grounds need a darker ink and the last, dark one a lighter ink. The grey 0x80 on 0xef
    // has about 3.4:1, so it must change for 4.5 but already meets 3.
    const struct {
        QColor ink;
        QColor ground;
    } cases[] = {
        {QColor(0x99, 0x99, 0x99), Qt::white},
        {QColor(0x80, 0x80, 0x80), QColor(0xef, 0xef, 0xef)},
        {QColor(0xe0, 0x40, 0x30), QColor(0xef, 0xef, 0xef)},
        {QColor(0x34, 0xc7, 0x59), Qt::white},
        {QColor(0x30, 0x40, 0x90), QColor(0x24, 0x27, 0x2e)},
    };
    for (const auto& [ink, ground] : cases) {
        for (double ratio : {ThemePaint::bodyTextContrast, ThemePaint::largeTextContrast}) {
            // QColor keeps 16 bits a channel; going through rgb() cuts the colour to the 8 bits
            // that are painted, and that colour is the one measured.
            const QColor painted = QColor::fromRgb(ThemePaint::readable(ink, ground, ratio).rgb());
            EXPECT_GE(ThemePaint::contrast(painted, ground), ratio) << describe(ink,
                ground) << " made readable to " << ratio << ": " << describe(painted, ground);
        }
    }
}

// Secondary text is a translucent ink that the painter blends into the ground, rounding to 8 bits:
// it must read as painted, not only as reckoned (a dark theme's grey came out at 4.497:1).
TEST_F(ContrastTest, TranslucentSecondaryTextReadsAsPainted)
{
    for (const Scene& scene : scenes()) {
        const QColor ink = PaintedText::secondaryInk(scene.theme, scene.palette);
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base}) {
            // The ground too is painted: a tinted window's colour falls between two screen values.
            QImage picture(2, 1, QImage::Format_RGB32);
            picture.fill(scene.palette.color(QPalette::Active, role));
            // The left pixel keeps the bare ground and the right one gets the ink blended over it.
            // The temporary painter ends with this statement, so painting is finished before the
            // pixels are read.
            QPainter(&picture).fillRect(QRect(1, 0, 1, 1), ink);
            // Taken from the picture and not from the palette, so that ink and ground have both
            // been rounded the same way.
            const QColor ground = picture.pixelColor(0, 0);
            EXPECT_GE(ThemePaint::contrast(picture.pixelColor(1, 0), ground), text)
                << scene.name() << ": " << describe(picture.pixelColor(1, 0), ground);
        }
    }
}

} // namespace
