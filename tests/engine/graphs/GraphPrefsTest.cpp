/*
 * Checks how the ticked accounts and the saved groups of the graphs are cleaned, ordered and
 * stored. The functions withGroup and withoutGroup work on a list handed to them and return the
 * new one, so nothing is stored until saveGroups gets that result, and groups then reads it back.
 */
#include "graphs/GraphPrefs.h"

#include "prefs/AppSettings.h"

#include "support/ScratchSettings.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

const QString groupsKey = QStringLiteral("graph.savedGroups");

QStringList namesOf(const QList<SavedGroup>& groups)
{
    QStringList names;
    for (const SavedGroup& group : groups)
        names << group.name;
    return names;
}

TEST(GraphPrefs, TheTickedNamesAreStoredInCodePointOrder)
{
    test::ScratchSettings settings;
    EXPECT_TRUE(GraphPrefs::selected().isEmpty());
    GraphPrefs::saveSelected({"savings", "Checking", "Brokerage"});
    // Capitals come before small letters in code-point order, so savings ends up last although it
    // was passed first.
    EXPECT_EQ(
        AppSettings::textList("graph.selectedAccounts"), (QStringList {"Brokerage", "Checking", "savings"}));
    EXPECT_EQ(GraphPrefs::selected(), (QSet<QString> {"Brokerage", "Checking", "savings"}));
}

TEST(GraphPrefs, CommittingANameReplacesTheSameNameAndSortsWithoutRegardToCase)
{
    QList<SavedGroup> groups;
    groups = *GraphPrefs::withGroup(groups, "  Retirement\t", {"IRA", "401k"});
    EXPECT_EQ(groups, (QList<SavedGroup> {{"Retirement", {"401k", "IRA"}}}));
    groups = *GraphPrefs::withGroup(groups, "Cash", {"Checking"});
    groups = *GraphPrefs::withGroup(groups, "Retirement", {"IRA"});
    EXPECT_EQ(namesOf(groups), (QStringList {"Cash", "Retirement"}));
    EXPECT_EQ(groups.last().accounts, QStringList {"IRA"});
    // Names match by exact case though they sort without it, so retirement is added beside
    // Retirement instead of replacing it, and a group may have no accounts.
    groups = *GraphPrefs::withGroup(groups, "retirement", {});
    EXPECT_EQ(namesOf(groups), (QStringList {"Cash", "Retirement", "retirement"}));

    // Trimming covers the no-break space too. A name with nothing left yields no list, so a caller
    // must test the result before dereferencing it.
    EXPECT_EQ(GraphPrefs::withGroup(groups, " \t\u00a0", {"IRA"}), std::nullopt);
    // The last space goes, but the newline before it stays and ends the trimming.
    EXPECT_EQ(GraphPrefs::groupName("\u2003Two\nlines\n "), "Two\nlines\n");
    EXPECT_EQ(namesOf(GraphPrefs::withoutGroup(groups, "Retirement")), (QStringList {"Cash", "retirement"}));
}

TEST(GraphPrefs, GroupsKeepTheirStoredOrder)
{
    test::ScratchSettings settings;
    EXPECT_TRUE(GraphPrefs::groups().isEmpty());
    const QList<SavedGroup> stored = {{"Zeta", {"A"}}, {"alpha", {}}};
    GraphPrefs::saveGroups(stored);
    EXPECT_EQ(GraphPrefs::groups(), stored);
}

// A group damaged in the file costs only itself, and saving the others keeps it.
TEST(GraphPrefs, AnUnreadableGroupIsSkippedAndKeptOnEverySave)
{
    test::ScratchSettings settings;
    // One entry has no accounts and the other has numbers where names belong; a good group stands
    // between them in the stored array.
    const QJsonObject damaged {{"name", "No accounts"}};
    const QJsonObject wrongType {{"name", "Numbers"}, {"accounts", QJsonArray {1, 2}}};
    const QJsonArray stored {damaged, SavedGroup {"Cash", {"Checking"}}.toJson(), wrongType};
    AppSettings::setValue(groupsKey, QJsonDocument(stored).toJson());
    EXPECT_EQ(namesOf(GraphPrefs::groups()), QStringList {"Cash"});

    GraphPrefs::saveGroups(*GraphPrefs::withGroup(GraphPrefs::groups(), "Loans", {"Mortgage"}));
    EXPECT_EQ(namesOf(GraphPrefs::groups()), (QStringList {"Cash", "Loans"}));
    // Saving an empty list drops Cash and Loans, yet the two unreadable entries remain, unchanged
    // and in their old order.
    GraphPrefs::saveGroups({});
    EXPECT_TRUE(GraphPrefs::groups().isEmpty());
    const QJsonArray after = QJsonDocument::fromJson(AppSettings::value(groupsKey).toByteArray()).array();
    EXPECT_EQ(after, (QJsonArray {damaged, wrongType}));
}

} // namespace
