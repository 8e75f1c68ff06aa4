/*
 * Checks how a table's column widths are read from the settings and written back under one key per
 * table. The tests put a raw dictionary in place through AppSettings, or read it back there, and
 * compare it with what a ColumnLayout for the same key reports. Each test runs on its own scratch
 * settings, so stored widths don't leak between tests.
 */
#include "window/ColumnLayout.h"

#include "prefs/AppSettings.h"

#include "support/ScratchSettings.h"

#include <QVariantMap>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

class ColumnLayoutTest : public ::testing::Test {
protected:
    test::ScratchSettings settings;
};

TEST_F(ColumnLayoutTest, WidthsComeFromTheStoreThenTheDefaultsThenEighty)
{
    AppSettings::setValue("columns.register.42", QVariantMap {{"payee", 300}, {"memo", 12}});
    const ColumnLayout layout = ColumnLayout::registerLayout(42);
    EXPECT_EQ(layout.storageKey, "columns.register.42");
    EXPECT_EQ(layout.w("payee"), 300);
    EXPECT_EQ(layout.w("memo"), 30); // a stored width below the least counts as the least
    EXPECT_EQ(layout.w("date"), 100);
    EXPECT_EQ(layout.w("no such column"), 80);
    EXPECT_EQ(ColumnLayout::reportLayout(std::nullopt).storageKey, "columns.report.all");
    EXPECT_EQ(ColumnLayout::reportLayout(std::nullopt).w("date"), 80);
}

TEST_F(ColumnLayoutTest, AStoredDictionaryWithATextIsIgnoredAsAWhole)
{
    AppSettings::setValue("columns.register.all", QVariantMap {{"payee", 300}, {"memo", "wide"}});
    const ColumnLayout layout = ColumnLayout::registerLayout(std::nullopt);
    // One text entry drops the valid 300 for payee too, so the lookup below falls back to the
    // default 220.
    EXPECT_TRUE(layout.widths.isEmpty());
    EXPECT_EQ(layout.w("payee"), 220);
    AppSettings::setValue("columns.register.all", QStringLiteral("not a dictionary"));
    EXPECT_EQ(ColumnLayout::registerLayout(std::nullopt).w("payee"), 220);
}

TEST_F(ColumnLayoutTest, SettingAWidthStoresOnlyTheColumnsDraggedAndNeverBelowTheLeast)
{
    ColumnLayout layout = ColumnLayout::registerLayout(7);
    // Nothing is stored for this table yet, so this is the default 220 plus 40, the 260 expected
    // below.
    layout.set("payee", layout.w("payee") + 40);
    layout.set("check", 4);
    const QVariantMap stored = AppSettings::value("columns.register.7").toMap();
    // QVariantMap keeps its keys sorted, so "check" comes first although it was set second.
    EXPECT_EQ(stored.keys(), (QStringList {"check", "payee"}));
    EXPECT_EQ(stored.value("payee").toDouble(), 260);
    EXPECT_EQ(stored.value("check").toDouble(), 30);
    // Another table, and a layout made later for the same table, see it as stored.
    EXPECT_EQ(ColumnLayout::registerLayout(8).w("payee"), 220);
    EXPECT_EQ(ColumnLayout::registerLayout(7).w("payee"), 260);
    EXPECT_EQ(ColumnLayout::registerLayout(7).w("check"), 30);
}

} // namespace
