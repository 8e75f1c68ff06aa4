/*
 * Takes pictures of the Budget page, its sheets and its drill-down in a light and a dark theme,
 * over a sample household with a full plan. The data is written once; then each theme is applied
 * to the same open window, and every sheet is shown, pictured and dismissed before the next one
 * comes up. File names end in the theme's id, so the two rounds don't overwrite each other. A few
 * checks make sure that the pictures show what they should.
 */
#include "budget/BudgetChanges.h"
#include "budget/BudgetDrillListModel.h"
#include "budget/BudgetDrillSheet.h"
#include "budget/BudgetView.h"
#include "database/Database.h"
#include "themes/ThemeApplier.h"
#include "widgets/DialogMove.h"

#include "../window/MainWindowFixture.h"
#include "../window/SampleBook.h"
#include "support/WidgetShot.h"

#include <QScrollArea>

using namespace vesmor;

namespace {

// The base fixture opens the window and handles its themes; this class adds only the data.
class BudgetScreenshotTest : public test::ThemedMainWindowFixture {
protected:
    // The sample household with a budget from a year back and two income sources.
    void writeBudget()
    {
        test::writeSampleBook(*store->db());
        sql("INSERT INTO categories(name, is_income) VALUES ('Income', 1), ('Income:Salary', 1)");
        // The rows above were written straight into the database, so the store has to read them
        // before budget lines are added.
        store->reload();
        // Relative to today, so the plan always has a year behind it, whenever the test runs.
        const BudgetMonth start = BudgetMonth::current().plus(-12);
        const struct {
            const char* category;
            const char* group;
            BudgetFreq freq;
            // The amount for one period of freq, in cents: 240000 with annual is $2,400.00 a year,
            // not a month.
            qint64 cents;
        } lines[] = {
            {"Food", "Essentials", BudgetFreq::monthly, 180000},
            {"Utilities", "Essentials", BudgetFreq::monthly, 90000},
            {"Auto", "Essentials", BudgetFreq::monthly, 30000},
            {"Health", "Essentials", BudgetFreq::quarterly, 30000},
            {"Leisure", "Lifestyle", BudgetFreq::monthly, 20000},
            {"Home", "Lifestyle", BudgetFreq::annual, 240000},
        };
        // Every line starts in the same month and goes through the program's own function, while
        // the income below is written as rows.
        for (const auto& line : lines)
            addBudgetItem(*store, QString::fromLatin1(line.category), QString::fromLatin1(line.group),
                line.freq, std::nullopt, line.cents, start);
        // Both rows begin in the start month, hence the same key bound twice.
        store->db()->run("INSERT INTO budget_income(name, category, cents, freq, start_month, payee_match) "
                         "VALUES ('Paycheck', 'Income:Salary', 210000, 'biweekly', ?, ''), "
                         "('Bonus', '', 300000, 'quarterly', ?, 'acme')",
            {start.key(), start.key()});
        store->reload();
    }
};

TEST_F(BudgetScreenshotTest, TheBudgetPageInLightAndDarkThemes)
{
    writeBudget();
    ContentView& window = openWindow();
    window.setSelection(SidebarItem::of(SidebarItem::Page::budget));
    settle();
    auto* view = window.findChild<BudgetView*>();
    ASSERT_TRUE(view);
    for (const Theme& theme : {Theme::standard(), Theme::navyDark()}) {
        ThemeStore::shared().apply(theme, false);
        settle();
        // Pictures the widget inside the scroll area, so the whole page is in it and not only the
        // part in view.
        const QImage page
            = test::widgetShot(*view->scrollArea()->widget(), QStringLiteral("budget-page-") + theme.id);
        // A page that had not laid out all its cards would be shorter.
        EXPECT_GT(page.height(), 1500);
        view->presentItemSheet(BudgetItemSheetMode::add(QStringLiteral("Food"), 12000));
        test::widgetShot(window, QStringLiteral("budget-item-sheet-") + theme.id);
        // Dismissed before the next sheet, so that each picture shows one sheet only.
        dialogDismiss(view->itemSheet()->content());
        view->presentDrill(
            BudgetDrillTarget {QUuid::createUuid(), QStringLiteral("Essentials"), std::nullopt});
        test::widgetShot(window, QStringLiteral("budget-drill-") + theme.id);
        auto* drill = qobject_cast<BudgetDrillSheet*>(view->drillSheet()->content());
        ASSERT_TRUE(drill);
        // Opens the second line, so the picture has an ordinary line above the editor.
        drill->openEditor(drill->listModel()->index(1, 0));
        settle();
        ASSERT_TRUE(drill->editor());
        test::widgetShot(window, QStringLiteral("budget-drill-editing-") + theme.id);
        // The edit is given up before the sheet is dismissed, so nothing is written and the second
        // theme starts from the same data.
        drill->editor()->cancel();
        dialogDismiss(view->drillSheet()->content());
        view->presentIncomeSheet(BudgetIncomeSheetMode::add());
        test::widgetShot(window, QStringLiteral("budget-income-sheet-") + theme.id);
        dialogDismiss(view->incomeSheet()->content());
    }
}

} // namespace
