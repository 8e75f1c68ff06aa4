/*
 * Checks Theme as a plain value, without a store: reading it from JSON and writing it back,
 * equality and hashing, light and dark pairs, and the contents of the built-in list. Reading is
 * strict about types but not about ranges, and one wrong value rejects the whole theme. Other
 * tests rest on exact equality, so the round trip has to return each number unchanged. The later
 * tests pin the ids, order, names and colors of the built-in themes.
 */
#include "themes/Theme.h"
#include "themes/ReportPalette.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Text that is not valid JSON turns into an empty object and so fails like a theme without an id.
// A typo in a test's text therefore looks like a rejected theme, not like a parse error.
std::optional<Theme> decode(const char* json)
{
    return Theme::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

// The reference points into the list returned by Theme::builtIns(), so that list must be a lasting
// one and not a temporary.
const Theme& builtIn(const QString& id)
{
    for (const Theme& theme : Theme::builtIns()) {
        if (theme.id == id)
            return theme;
    }
    // GoogleTest turns the exception into a failure of the running test, so a mistyped id cannot
    // pass as some other theme.
    throw std::runtime_error("no such built-in theme");
}

TEST(ThemeTest, MinimalObjectTakesEveryDefault)
{
    const std::optional<Theme> theme = decode(R"({"id": "x", "name": "X"})");
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->id, "x");
    EXPECT_EQ(theme->name, "X");
    EXPECT_FALSE(theme->builtIn);
    EXPECT_EQ(theme->appearance, "system");
    EXPECT_FALSE(theme->accent || theme->selection || theme->positive || theme->negative || theme->info
        || theme->warning || theme->surfaceTint || theme->sidebarColor || theme->headerColor);
    EXPECT_FALSE(theme->palette);
    // Compared exactly, without a tolerance, as the defaults must be the very same numbers that
    // Standard carries.
    EXPECT_EQ(theme->selectionStrength, 0.3);
    EXPECT_EQ(theme->surfaceTintStrength, 0.05);
    EXPECT_FALSE(theme->strongSecondaryText || theme->categoryPills || theme->summaryCards);

    // Apart from the flag it is the Standard theme's content.
    Theme standard = Theme::standard();
    standard.id = "x";
    standard.name = "X";
    standard.builtIn = false;
    EXPECT_EQ(*theme, standard);
}

TEST(ThemeTest, EncodingWritesRequiredKeysAndOnlySetOptionalOnes)
{
    const Theme minimal = *decode(R"({"id": "x", "name": "X"})");
    const QJsonObject written = minimal.toJson();
    QStringList keys = written.keys();
    keys.sort();
    // Nine keys are written even when the JSON that was read had just id and name. Unset colors
    // and an unset palette are left out rather than written as null.
    EXPECT_EQ(keys,
        QStringList({"appearance", "builtIn", "categoryPills", "id", "name", "selectionStrength",
            "strongSecondaryText", "summaryCards", "surfaceTintStrength"}));
    EXPECT_EQ(Theme::fromJson(written), minimal);

    Theme full = Theme::navyDark();
    full.builtIn = false;
    const QJsonObject fullJson = full.toJson();
    // Navy-dark sets each optional value: the 9 required keys, 9 colors and the palette add up to
    // 19.
    EXPECT_EQ(fullJson.size(), 19);
    EXPECT_FALSE(fullJson.contains("x"));
    for (auto it = fullJson.begin(); it != fullJson.end(); ++it)
        EXPECT_FALSE(it.value().isNull()) << it.key().toStdString();
}

TEST(ThemeTest, EveryBuiltInSurvivesTheJsonRoundTripExactly)
{
    for (const Theme& theme : Theme::builtIns()) {
        const QByteArray text = QJsonDocument(theme.toJson()).toJson(QJsonDocument::Compact);
        // Goes through text and not just through QJsonObject, so a loss of precision while numbers
        // are printed or parsed would show up as an inequality.
        EXPECT_EQ(Theme::fromJson(QJsonDocument::fromJson(text).object()), theme) << theme.id.toStdString();
    }
    // Numbers are written in their shortest form.
    const QByteArray navy = QJsonDocument(Theme::navy().toJson()).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(navy.contains(R"("selectionStrength":0.16)")) << navy.constData();
    // QJsonObject keeps its keys sorted, which is why the color reads b, g, r here.
    EXPECT_TRUE(navy.contains(R"({"b":0.86,"g":0.34,"r":0.24})")) << navy.constData();
}

TEST(ThemeTest, WrongTypesFailAndNullsTakeDefaults)
{
    struct Case {
        const char* json;
        bool decodes;
    };
    // A missing or null id or name fails, while null for an optional value means unset. A present
    // value of the wrong type rejects the whole theme instead of falling back to its default, down
    // to a single null inside the palette. Numbers do not pass for flags, nor texts for numbers.
    // Unknown keys are ignored, and neither an unknown appearance nor a strength of 7 is refused,
    // so code using these values cannot rely on their range.
    const Case cases[] = {
        {R"({"name": "X"})", false},
        {R"({"id": "x"})", false},
        {R"({"id": null, "name": "X"})", false},
        {R"({"id": 3, "name": "X"})", false},
        {R"({"id": "x", "name": "X", "accent": {"r": 1, "g": 0}})", false},
        {R"({"id": "x", "name": "X", "accent": {"r": 1, "g": 0, "b": "0"}})", false},
        {R"({"id": "x", "name": "X", "builtIn": "true"})", false},
        {R"({"id": "x", "name": "X", "builtIn": 1})", false},
        {R"({"id": "x", "name": "X", "appearance": 2})", false},
        {R"({"id": "x", "name": "X", "selectionStrength": "0.3"})", false},
        {R"({"id": "x", "name": "X", "palette": {"r": 1, "g": 1, "b": 1}})", false},
        {R"({"id": "x", "name": "X", "palette": [{"r": 1, "g": 1, "b": 1}, null]})", false},
        {R"({"id": "x", "name": "X", "accent": null, "palette": null, "builtIn": null})", true},
        {R"({"id": "x", "name": "X", "accent": {"r": 1, "g": 0, "b": 0, "a": 0.5}, "extra": [1]})", true},
        {R"({"id": "x", "name": "X", "appearance": "sepia", "selectionStrength": 7})", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.json).has_value(), c.decodes) << c.json;

    EXPECT_FALSE(decode(R"({"id": "x", "name": "X", "accent": null})")->accent);
    // The extra "a" is dropped, leaving a color of just r, g and b.
    EXPECT_EQ(decode(R"({"id": "x", "name": "X", "accent": {"r": 1, "g": 0, "b": 0, "a": 0.5}})")->accent,
        (ThemeColor {1, 0, 0}));
    // A value that is no object yields no theme, whether it is a text or an array.
    EXPECT_FALSE(Theme::fromJson(QJsonValue("x")));
    EXPECT_FALSE(Theme::fromJson(QJsonArray {}));
}

TEST(ThemeTest, EmptyPaletteIsKeptButDrawsWithTheDefaultColors)
{
    const Theme empty = *decode(R"({"id": "x", "name": "X", "palette": []})");
    // Set but empty is a state of its own: it is written back as [] and differs from an unset
    // palette in comparisons, although paletteColors() answers with the same 12 default colors for
    // both.
    ASSERT_TRUE(empty.palette);
    EXPECT_TRUE(empty.palette->isEmpty());
    EXPECT_TRUE(empty.toJson().value("palette").isArray());
    EXPECT_EQ(empty.paletteColors(), ReportPalette::defaultColors());
    EXPECT_EQ(empty.paletteColors().size(), 12);

    const Theme unset = *decode(R"({"id": "x", "name": "X"})");
    EXPECT_EQ(unset.paletteColors(), ReportPalette::defaultColors());
    EXPECT_NE(empty, unset);

    const Theme single = *decode(R"({"id": "x", "name": "X", "palette": [{"r": 0.5, "g": 0.25, "b": 1}]})");
    // One color is enough to replace the defaults; the list is not filled up to 12.
    EXPECT_EQ(single.paletteColors(), QList<ThemeColor>({{0.5, 0.25, 1}}));
}

TEST(ThemeTest, EqualityAndHashCoverEveryField)
{
    const Theme base = Theme::forest();
    // The variants differ from their originals in one field each, covering a text, a flag and an
    // optional color.
    Theme renamed = base;
    renamed.name = "Other";
    Theme noCards = base;
    noCards.summaryCards = false;
    Theme noTint = Theme::forestDark();
    noTint.surfaceTint.reset();
    EXPECT_NE(base, renamed);
    EXPECT_NE(base, noCards);
    EXPECT_NE(noTint, Theme::forestDark());
    EXPECT_EQ(base, Theme::forest());
    // QSet needs this: equal themes with different hashes would not be found again.
    EXPECT_EQ(qHash(base), qHash(Theme::forest()));

    // The two iterators come from separate calls and must belong to the same list, so builtIns()
    // has to return one shared list.
    const QSet<Theme> all(Theme::builtIns().cbegin(), Theme::builtIns().cend());
    EXPECT_EQ(all.size(), 13);
    EXPECT_TRUE(all.contains(Theme::plumDark()));
    // `renamed` shares its id with forest but is still not found, because membership goes by the
    // whole value.
    EXPECT_FALSE(all.contains(renamed));
}

TEST(ThemeTest, PairsComeFromTheBuiltInListByIdOnly)
{
    const std::optional<ThemePair> navy = Theme::pair(Theme::navy());
    const std::optional<ThemePair> navyDark = Theme::pair(Theme::navyDark());
    ASSERT_TRUE(navy && navyDark);
    EXPECT_EQ(navy->light, Theme::navy());
    EXPECT_EQ(navy->dark, Theme::navyDark());
    // Asking with the dark member gives the same pair, with light and dark in their usual places.
    EXPECT_EQ(navyDark->light, Theme::navy());

    const std::optional<ThemePair> graphite = Theme::pair(Theme::graphiteDark());
    ASSERT_TRUE(graphite);
    EXPECT_EQ(graphite->light.name, "Graphite — Light");
    const std::optional<ThemePair> contrast = Theme::pair(builtIn("high-contrast"));
    ASSERT_TRUE(contrast);
    EXPECT_EQ(contrast->light.name, "High Contrast — Light");
    EXPECT_EQ(contrast->dark.name, "High Contrast — Dark");

    // Standard has no dark counterpart, which is why the store refuses to follow the desktop with
    // it.
    EXPECT_FALSE(Theme::pair(Theme::standard()));

    Theme custom = Theme::navyDark();
    // The id is still "navy-dark", so it is the cleared flag that denies the pair.
    custom.builtIn = false;
    EXPECT_FALSE(Theme::pair(custom));

    // A built-in flag on a theme of its own pairs with the list's members, not with itself.
    Theme edited = Theme::navy();
    edited.accent = ThemeColor {1, 1, 1};
    EXPECT_EQ(Theme::pair(edited)->light, Theme::navy());

    Theme twice;
    // Cutting "-dark" off this id leaves "navy-dark", a real built-in. No pair comes back even so:
    // a matching suffix and the flag are not enough.
    twice.id = "navy-dark-dark";
    twice.name = "Twice";
    twice.builtIn = true;
    EXPECT_FALSE(Theme::pair(twice));
}

TEST(ThemeTest, BuiltInListInOrderWithUniqueIdsAndNames)
{
    const QList<Theme>& themes = Theme::builtIns();
    QStringList ids;
    QSet<QString> names;
    for (const Theme& theme : themes) {
        EXPECT_TRUE(theme.builtIn) << theme.id.toStdString();
        ids << theme.id;
        // Lowercased because names are compared without case when the store looks for clashes; two
        // names differing just in case would leave fewer than 13 here.
        names << theme.name.toLower();
    }
    EXPECT_EQ(ids,
        QStringList({"standard", "navy", "navy-dark", "forest", "forest-dark", "plum", "plum-dark", "ember",
            "ember-dark", "graphite", "graphite-dark", "high-contrast", "high-contrast-dark"}));
    EXPECT_EQ(names.size(), 13);
    EXPECT_EQ(themes.at(2).name, QString::fromUtf8("Navy \u2014 Dark"));
    EXPECT_EQ(Theme::standard().id, "standard");
}

TEST(ThemeTest, FamilyThemesShareTheirValuesAndRotateThePalette)
{
    // The family palettes are one ring of colors entered at different points. Ember starts with
    // (0.97, 0.58, 0.15); forest starts one step further on, so that color comes last, at index
    // 11. In the same way (0.4, 0.65, 1.0) opens graphite-dark and closes plum-dark.
    EXPECT_EQ(Theme::ember().palette->at(0), (ThemeColor {0.97, 0.58, 0.15}));
    EXPECT_EQ(Theme::plumDark().palette->at(11), (ThemeColor {0.4, 0.65, 1.0}));
    EXPECT_EQ(Theme::forest().palette->at(0), (ThemeColor {0.1, 0.65, 0.75}));
    EXPECT_EQ(Theme::forest().palette->at(1), (ThemeColor {0.9, 0.3, 0.5}));
    EXPECT_EQ(Theme::forest().palette->at(11), (ThemeColor {0.97, 0.58, 0.15}));
    EXPECT_EQ(Theme::graphiteDark().palette->at(0), (ThemeColor {0.4, 0.65, 1.0}));
    EXPECT_EQ(Theme::graphiteDark().palette->at(11), (ThemeColor {0.3, 0.85, 0.55}));
    EXPECT_EQ(builtIn("high-contrast-dark").palette->at(7), (ThemeColor {0.85, 0.85, 0.85}));

    // Keeping addresses works because the accessors return references to lasting themes, not
    // copies.
    const Theme* light[]
        = {&Theme::navy(), &Theme::forest(), &Theme::plum(), &Theme::ember(), &Theme::graphite()};
    const Theme* dark[] = {&Theme::navyDark(), &Theme::forestDark(), &Theme::plumDark(), &Theme::emberDark(),
        &Theme::graphiteDark()};
    for (const Theme* theme : light) {
        EXPECT_EQ(theme->appearance, "light");
        // Two unset colors would be equal as well, so this says that they match, not that they are
        // set. The comparison of `negative` with a fixed color below does fail on an unset one.
        EXPECT_EQ(theme->selection, theme->accent);
        EXPECT_FALSE(theme->surfaceTint);
        EXPECT_EQ(theme->selectionStrength, 0.16);
        EXPECT_EQ(theme->negative, (ThemeColor {0.84, 0.14, 0.2}));
        EXPECT_EQ(theme->palette->size(), 12);
        EXPECT_TRUE(theme->categoryPills && theme->summaryCards && !theme->strongSecondaryText);
    }
    for (const Theme* theme : dark) {
        EXPECT_EQ(theme->appearance, "dark");
        // Dark themes tint their surfaces with their own accent at 0.06, slightly above the
        // default of 0.05, whereas the light ones above have no tint.
        EXPECT_EQ(theme->surfaceTint, theme->accent);
        EXPECT_EQ(theme->surfaceTintStrength, 0.06);
        EXPECT_EQ(theme->selectionStrength, 0.28);
        EXPECT_EQ(theme->warning, (ThemeColor {1.0, 0.7, 0.3}));
    }
    // High contrast follows neither group: even its dark member goes without a tint, and both
    // strengthen the secondary text.
    for (const char* id : {"high-contrast", "high-contrast-dark"}) {
        EXPECT_FALSE(builtIn(id).surfaceTint);
        EXPECT_TRUE(builtIn(id).strongSecondaryText);
    }
    EXPECT_EQ(builtIn("high-contrast-dark").sidebarColor, (ThemeColor {0, 0, 0}));
    EXPECT_EQ(Theme::emberDark().headerColor, (ThemeColor {0.6, 0.25, 0.12}));
}

} // namespace
