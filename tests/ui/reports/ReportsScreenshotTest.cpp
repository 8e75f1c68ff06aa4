/*
 * Walks the reports page and the spending view through their main states over a sample book and
 * takes a picture of each, once per theme. The window is opened once and stays open while the
 * theme changes under it; every catalogue entry is opened, drawn and left again before the next.
 * The spending view is built anew in each round, drilled into its first group and put into
 * editing. The picture names end in the theme's id, so the two rounds do not share a name.
 */
#include "accounts/SpendingIncomeView.h"
#include "accounts/SpendingItemsModel.h"
#include "reports/ReportCustomizeSheet.h"
#include "reports/ReportView.h"
#include "reports/ReportsPage.h"
#include "themes/ThemeApplier.h"
#include "widgets/DialogMove.h"

#include "../window/MainWindowFixture.h"
#include "../window/SampleBook.h"
#include "support/WidgetShot.h"

#include <QPushButton>
#include <QTest>

using namespace vesmor;

namespace {

// The report pages and the spending tab on the sample household, in a light and a dark theme.
// Set VESMOR_SCREENSHOT_DIR to look at them.
class ReportsScreenshotTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        installThemes();
        MainWindowFixture::SetUp();
        // The sample rows go straight into the database, so the store has to reload before a
        // window is opened on it.
        test::writeSampleBook(*store->db());
        store->reload();
    }

    void TearDown() override
    {
        // The theme store is shared beyond this test and the loop ends on the dark theme, so the
        // standard one is put back.
        ThemeStore::shared().apply(Theme::standard(), false);
        settle();
        MainWindowFixture::TearDown();
    }
};

TEST_F(ReportsScreenshotTest, EveryReportAndTheSpendingTabInLightAndDarkThemes)
{
    ContentView& window = openWindow();
    window.setSelection(SidebarItem::of(SidebarItem::Page::reports));
    settle();
    auto* page = window.findChild<ReportsPage*>();
    ASSERT_TRUE(page);
    for (const Theme& theme : {Theme::standard(), Theme::navyDark()}) {
        ThemeStore::shared().apply(theme, false);
        settle();
        test::widgetShot(window, QStringLiteral("reports-home-") + theme.id);
        for (const ReportsPage::CatalogueEntry& entry : ReportsPage::catalogue()) {
            page->openReport(ReportConfig::forType(entry.type));
            settle();
            ASSERT_TRUE(page->reportView());
            // The output may come later than the view itself, so this polls for it before the
            // picture is taken.
            QTRY_VERIFY(page->reportView()->output());
            test::widgetShot(window, QStringLiteral("report-%1-%2").arg(int(entry.type)).arg(theme.id));
            if (entry.type == ReportType::categorySummary) {
                page->reportView()->customizeButton()->click();
                settle();
                test::widgetShot(window, QStringLiteral("report-customize-") + theme.id);
                ASSERT_TRUE(page->reportView()->customizeSheet());
                dialogDismiss(page->reportView()->customizeSheet()->content());
                settle();
            }
            page->backToList();
            settle();
        }

        SpendingIncomeView spending(*store, ReportKind::spending, std::nullopt);
        spending.resize(1300, 820);
        spending.show();
        settle();
        test::widgetShot(spending, QStringLiteral("spending-") + theme.id);
        ASSERT_FALSE(spending.breakdown().groups().isEmpty());
        spending.drill(spending.breakdown().groups().first().id);
        settle();
        // Row 1 is dereferenced next, so at least two rows are needed.
        ASSERT_GT(spending.listModel()->rowCount(), 1);
        spending.openEditor(*spending.listModel()->item(1));
        settle();
        test::widgetShot(spending, QStringLiteral("spending-drilled-editing-") + theme.id);
    }
}

} // namespace
