/*
 * Checks how a custom graph is created, compared, titled and kept in the settings as a JSON array.
 * The helpers work on both sides of CustomGraphStore: some tests save and load through it, others
 * put raw text under its key or look at the stored array to see what load() passes over. Tests
 * that touch the settings first create a ScratchSettings, before anything is read or written. The
 * later tests cover the choice of a free title and the splitting of a tag text into names.
 */
#include "graphs/CustomGraph.h"

#include "prefs/AppSettings.h"

#include "support/ScratchSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Has to be the key that CustomGraphStore uses, because the raw helpers go around the store. With
// another key, the test of unreadable values would still pass, as load() would find nothing to
// read.
const QString key = QStringLiteral("customGraphs");

// Each call makes a new id, so two graphs with the same title are still different graphs.
CustomGraph titled(const QString& title)
{
    CustomGraph graph = CustomGraph::create();
    graph.config.title = title;
    return graph;
}

QStringList titlesOf(const QList<CustomGraph>& graphs)
{
    QStringList titles;
    for (const CustomGraph& graph : graphs)
        titles.append(graph.config.title);
    return titles;
}

// Writes the bytes as they are, which lets a test store text that write() would not produce.
void storeRaw(const QByteArray& text)
{
    AppSettings::setValue(key, text);
}

// Shows what is really stored, including entries that load() skips. Text that is no JSON array
// gives an empty array here.
QJsonArray storedArray()
{
    return QJsonDocument::fromJson(AppSettings::value(key).toByteArray()).array();
}

TEST(CustomGraph, NewGraphsDifferOnlyInTheirIds)
{
    const CustomGraph first = CustomGraph::create();
    CustomGraph second = CustomGraph::create();
    EXPECT_NE(first, second);
    // The form is fixed to upper-case hexadecimal digits without braces, since the id is stored
    // with the graph and compared as text.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
            .match(first.id)
            .hasMatch())
        << first.id.toStdString();
    EXPECT_EQ(first.config.title, "Custom Graph");
    EXPECT_EQ(first.config.dateRaw, "Last 12 Months");
    EXPECT_EQ(first.config.type, ReportType::categorySummary);
    EXPECT_FALSE(first.config.accountIDs.has_value());
    EXPECT_EQ(first.measure, "expenses");
    EXPECT_EQ(first.groupBy, "category");
    EXPECT_EQ(first.period, "month");
    EXPECT_EQ(first.style, "bars");
    // With the id copied over the graphs are equal, which shows that the id was the sole
    // difference and that equality includes it.
    second.id = first.id;
    EXPECT_EQ(first, second);
}

// Swapping two tags makes a different graph, although the same names are listed. Code that
// compares graphs to find changes will see a mere reordering as a change.
TEST(CustomGraph, EqualityLooksAtTheOrderOfListsInTheFilter)
{
    CustomGraph a = CustomGraph::create();
    a.config.tags = {QStringLiteral("home"), QStringLiteral("car")};
    CustomGraph b = a;
    b.config.tags = {QStringLiteral("car"), QStringLiteral("home")};
    EXPECT_NE(a, b);
}

TEST(CustomGraphStore, EmptyAndUnreadableValuesGiveNoGraphs)
{
    test::ScratchSettings settings;
    EXPECT_TRUE(CustomGraphStore::load().isEmpty());
    // The four texts fail at different depths: an array without entries, text that is no JSON, an
    // object where the array should be, and an array whose entries are not objects.
    for (const char* text : {"[]", "not json", "{\"id\":\"A\"}", "[1, \"two\", null]"}) {
        storeRaw(text);
        EXPECT_TRUE(CustomGraphStore::load().isEmpty()) << text;
    }
    // Here the value has another type than the bytes the store writes, which must also end in an
    // empty list.
    AppSettings::setValue(key, QStringLiteral("a text, not data"));
    EXPECT_TRUE(CustomGraphStore::load().isEmpty());
}

// Sets fields away from their defaults, so a field lost in writing or reading makes the loaded
// graph differ from the one saved.
TEST(CustomGraphStore, WritesAndReadsEveryField)
{
    test::ScratchSettings settings;
    CustomGraph graph = titled(QStringLiteral("Groceries by payee"));
    graph.config.accountIDs = QList<qint64> {3, 7};
    graph.config.tags = {QStringLiteral("home")};
    graph.config.tagMatchAll = true;
    graph.measure = QStringLiteral("Expenses"); // unknown values are kept as they are
    graph.groupBy = QStringLiteral("payee");
    graph.period = QStringLiteral("year");
    graph.style = QStringLiteral("lines");
    CustomGraphStore::write({graph});
    const QList<CustomGraph> loaded = CustomGraphStore::load();
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded.first(), graph);
    // QJsonObject gives its keys in alphabetical order, so the expected list is sorted. Comparing
    // the loaded graph alone would not notice a superfluous member.
    EXPECT_EQ(storedArray().first().toObject().keys(),
        (QStringList {"config", "groupBy", "id", "measure", "period", "style"}));
}

// Titles are sorted without regard to case. Both orders of "Alpha" and "alpha" are tried, because
// a tie broken by case would pass one of them and fail the other.
TEST(CustomGraphStore, EqualTitlesKeepTheirStoredOrder)
{
    test::ScratchSettings settings;
    CustomGraphStore::write({titled("beta"), titled("Alpha"), titled("alpha")});
    EXPECT_EQ(titlesOf(CustomGraphStore::load()), (QStringList {"Alpha", "alpha", "beta"}));
    CustomGraphStore::write({titled("beta"), titled("alpha"), titled("Alpha")});
    EXPECT_EQ(titlesOf(CustomGraphStore::load()), (QStringList {"alpha", "Alpha", "beta"}));
}

TEST(CustomGraphStore, AnExtraMemberIsIgnoredAndNotWrittenBack)
{
    test::ScratchSettings settings;
    QJsonObject object = titled(QStringLiteral("Fuel")).toJson();
    object.insert(QStringLiteral("colour"), QStringLiteral("red"));
    storeRaw(QJsonDocument(QJsonArray {object}).toJson());
    const QList<CustomGraph> loaded = CustomGraphStore::load();
    ASSERT_EQ(loaded.size(), 1);
    // Saving builds each readable graph from its fields, so a member that has no field is gone
    // after one load and write.
    CustomGraphStore::write(loaded);
    ASSERT_EQ(storedArray().size(), 1);
    EXPECT_FALSE(storedArray().first().toObject().contains(QStringLiteral("colour")));
}

// One damaged graph must not cost the others, and saving a graph must not throw the damaged one
// away: a later version or a repaired file may read it again.
TEST(CustomGraphStore, AnUnreadableGraphIsSkippedAndSurvivesEverySave)
{
    test::ScratchSettings settings;
    QJsonObject damaged = titled(QStringLiteral("Damaged")).toJson();
    // A missing member makes the whole graph unreadable; it is not filled in with a default.
    damaged.remove(QStringLiteral("style"));
    QJsonObject badConfig = titled(QStringLiteral("Bad config")).toJson();
    // Here the member is present but has the wrong type, the second way in which an entry can
    // fail.
    badConfig.insert(QStringLiteral("config"), QStringLiteral("not an object"));
    const CustomGraph kept = titled(QStringLiteral("Kept"));
    storeRaw(QJsonDocument(QJsonArray {damaged, kept.toJson(), badConfig}).toJson());

    QList<CustomGraph> graphs = CustomGraphStore::load();
    ASSERT_EQ(graphs.size(), 1);
    EXPECT_EQ(graphs.first(), kept);

    // The page's save: replace or append, write, load again.
    const CustomGraph added = titled(QStringLiteral("Added"));
    graphs.append(added);
    // The list passed in holds just the readable graphs. The two damaged entries have to be
    // carried over from what is stored, or this save would erase them.
    CustomGraphStore::write(graphs);
    EXPECT_EQ(titlesOf(CustomGraphStore::load()), (QStringList {"Added", "Kept"}));
    // The page's delete: everything but the deleted graph.
    CustomGraphStore::write({added});
    EXPECT_EQ(titlesOf(CustomGraphStore::load()), (QStringList {"Added"}));

    const QJsonArray stored = storedArray();
    // One graph is left after the deletion, followed by the two damaged entries in their old
    // order. They are compared as whole objects, so neither may be altered on the way.
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored.at(1), QJsonValue(damaged));
    EXPECT_EQ(stored.at(2), QJsonValue(badConfig));
}

// The number starts at 2 and goes up until the title is free. Case is ignored: "custom graph 2"
// blocks "Custom Graph 2", and the result is number 3.
TEST(CustomGraph, AGraphSavedUnderATakenTitleGetsTheNextFreeNumber)
{
    // A new id comes with each call, so a graph made here clashes with a saved one of the same
    // title. The last check passes the same graph on both sides, where the equal id rules out a
    // clash.
    const auto named = [](const char* title) {
        CustomGraph graph = CustomGraph::create();
        graph.config.title = QString::fromUtf8(title);
        return graph;
    };
    const CustomGraph first = named("Custom Graph");
    const CustomGraph second = named("custom graph 2");
    const struct {
        QList<CustomGraph> saved;
        const char* title;
        const char* expected;
    } cases[] = {
        {{}, "Custom Graph", "Custom Graph"},
        {{first}, "Custom Graph", "Custom Graph 2"},
        {{first, second}, "Custom Graph", "Custom Graph 3"},
        {{first}, "Groceries", "Groceries"},
    };
    for (const auto& each : cases) {
        const CustomGraph graph = named(each.title);
        EXPECT_EQ(freeCustomGraphTitle(graph, each.saved), QString::fromUtf8(each.expected)) << each.expected;
    }
    EXPECT_EQ(freeCustomGraphTitle(first, {first}), "Custom Graph") << "a graph never clashes with itself";
}

// Names are trimmed and empty ones dropped; if none remains, the single name "No tag" stands in,
// so the result is not empty. Order and repetitions are kept, as "b,a,b" gives b twice.
TEST(CustomGraph, TagNamesOfATagText)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"Home,  ,Travel ", {"Home", "Travel"}},
        {" , ", {"No tag"}},
        {"", {"No tag"}},
        {"b,a,b", {"b", "a", "b"}},
    };
    for (const auto& [text, names] : cases)
        EXPECT_EQ(customGraphTagNames(QString::fromUtf8(text)), names) << text;
}

} // namespace
