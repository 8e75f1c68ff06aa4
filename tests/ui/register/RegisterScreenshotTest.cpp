/*
 * Fills an account with a split, a transfer, past and future rows and a scheduled series, and
 * takes a picture of its page in two themes. The rows are written first, then the store is
 * reloaded, and only then is the page built. The pictures are merely checked for not being null;
 * the row count at the end shows that split lines and occurrences were in the list.
 */
#include "RegisterFixture.h"

#include "pane/AccountPane.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemeStore.h"

#include "support/WidgetShot.h"

using namespace vesmor;

namespace {

// The register page as a user sees it, in a light and a dark theme: every kind of row, the
// selection, split lines, scheduled occurrences, the line between future and past rows, and the
// footer's total.
// Set VESMOR_SCREENSHOT_DIR to keep the pictures.
class RegisterScreenshotTest : public test::RegisterFixture {
protected:
    void SetUp() override
    {
        installThemes();
        RegisterFixture::SetUp();
    }

    void TearDown() override
    {
        // The page works on the store, so it goes before the base class tears its part down.
        page.reset();
        // The theme store is shared by the whole process: without this, later tests would run in
        // the last theme applied here.
        ThemeStore::shared().apply(Theme::standard(), false);
        RegisterFixture::TearDown();
    }

    std::unique_ptr<AccountPane> page;
};

TEST_F(RegisterScreenshotTest, EveryKindOfRowInLightAndDarkThemes)
{
    const qint64 checking = makeAccount("Everyday Checking");
    makeAccount("Savings", "savings");
    add({.account = checking,
        .date = "2025-04-22",
        .cents = -12000,
        .payee = "Rent ahead",
        .category = "Home:Rent"});
    const qint64 split = add({.account = checking,
        .date = "2025-04-14",
        .cents = -8650,
        .payee = "Warehouse Club",
        .memo = "monthly run",
        .tag = "home",
        .splitCount = 2});
    // The two lines, -6000 and -2650, add up to the split's -8650, and their number matches its
    // splitCount.
    test::addSplit(
        *store->db(), {.txn = split, .cents = -6000, .category = "Food:Groceries", .memo = "food"});
    test::addSplit(*store->db(), {.txn = split, .cents = -2650, .category = "Home:Supplies"});
    add({.account = checking,
        .date = "2025-04-10",
        .cents = 250000,
        .payee = "Employer",
        .category = "Income:Salary",
        .cleared = "*"});
    add({.account = checking,
        .date = "2025-04-09",
        .cents = -50000,
        .payee = "To savings",
        .transfer = "Savings",
        .cleared = "X",
        .check = "1042"});
    const qint64 coffee = add({.account = checking,
        .date = "2025-04-08",
        .cents = -450,
        .payee = "Corner Café",
        .memo = "with Sam",
        .category = "Food:Dining",
        .tag = "work, travel"});
    sql(QStringLiteral("INSERT INTO attachments(txn_id, name, size, added, data) VALUES (%1, 'r.png', 1, "
                       "'2025-04-08', x'00')")
            .arg(coffee));
    // A monthly bill due on the 25th: two occurrences within the look-ahead, above the rows.
    sql(QStringLiteral("INSERT INTO scheduled(account_id, payee, category, amount_cents, day_of_month, "
                       "start_date) VALUES (%1, 'Power Company', 'Utilities', -7425, 25, '2025-04-25')")
            .arg(checking));
    store->reload();

    page = std::make_unique<AccountPane>(*store, checking, nullptr);
    page->resize(1720, 520);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    RegisterView& shown = *page->registerView();
    shown.loadNow();
    settle();
    shown.setCurrent(split);
    // Split lines unfold only after a pause that outlasts a double click; a shorter wait would
    // leave them out of the pictures.
    QTest::qWait(QApplication::doubleClickInterval() + 150);
    for (const Theme& theme : {Theme::standard(), Theme::navyDark()}) {
        ThemeStore::shared().apply(theme, false);
        const QImage picture = test::widgetShot(*page, QStringLiteral("register-%1").arg(theme.id));
        EXPECT_FALSE(picture.isNull());
    }
    // Five stored transactions, two split lines and two occurrences.
    EXPECT_EQ(shown.model().rowCount(), 9);
}

} // namespace
