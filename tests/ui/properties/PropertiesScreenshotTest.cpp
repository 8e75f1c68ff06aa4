/*
 * Renders the properties page to images, once in each of two themes with a filled property and
 * once empty. The data is stored first, then each pass applies its theme before building a fresh
 * page. The theme belongs to a shared ThemeStore, so it has to be put back after use.
 */
#include "properties/HomeValueView.h"

#include "properties/PropertyHistoryBox.h"
#include "properties/PropertyValueView.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemeStore.h"

#include "support/FixedClock.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"
#include "support/WidgetShot.h"

#include <QLineEdit>

using namespace vesmor;

namespace {

class PropertiesScreenshot : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    test::ScratchSettings settings;

    void SetUp() override
    {
        installThemes();
        StoreFixture::SetUp();
    }

    // Runs even when a test stops at a failed assertion, so the shared theme does not stay dark
    // for later tests.
    void TearDown() override
    {
        ThemeStore::shared().apply(Theme::standard(), false);
        StoreFixture::TearDown();
    }
};

TEST_F(PropertiesScreenshot, ThePropertiesPageInLightAndDarkThemes)
{
    const qint64 house = makeAccount("House", "asset");
    makeTxn(house, "2024-01-01", 41'000'000, "Opening");
    store->reload();
    const qint64 id = *addProperty(*store, "Main home");
    saveProperty(*store, {id, "Main home", "123 Main St, Ridgewood, NJ 07450", house});
    // Two update dates give the history chart something to draw. The averages are 412,500.00 for
    // February and (420,000 + 426,500 + 430,000) / 3 = 425,500.00 for April.
    saveHomeEstimates(*store, {{"Zillow", 41'000'000}, {"Redfin", 41'500'000}}, id, "2024-02-01");
    saveHomeEstimates(
        *store, {{"Zillow", 42'000'000}, {"Redfin", 42'650'000}, {"RE/MAX", 43'000'000}}, id, "2024-04-01");
    saveHomeLink(*store, id, "Redfin", "https://www.redfin.com/NJ/Ridgewood/123-Main-St-07450/home/1");

    for (const Theme& theme : {Theme::standard(), Theme::navyDark()}) {
        ThemeStore::shared().apply(theme, false);
        HomeValueView page(*store);
        page.resize(1000, 1400);
        page.show();
        // Leaves an unsaved figure in the field, different from the stored 420,000.00.
        page.editor()->estimateField(HomeSource::zillow)->setText("425,000");
        const QImage shot = test::widgetShot(page, QStringLiteral("properties-page-") + theme.id);
        EXPECT_TRUE(page.editor()->historyBox()->isVisible());
        EXPECT_FALSE(shot.isNull());
    }
    ThemeStore::shared().apply(Theme::standard(), false);
    HomeValueView empty(*store);
    // Deletes the only property without a confirmation box, so this has to come after the themed
    // shots.
    empty.removeSelected();
    empty.resize(900, 500);
    empty.show();
    test::widgetShot(empty, QStringLiteral("properties-empty"));
    EXPECT_TRUE(empty.emptyState()->isVisible());
}

} // namespace
