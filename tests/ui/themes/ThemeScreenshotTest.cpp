/*
 * Pictures a small mock of the main window in each built-in theme, first plain and then with a
 * sheet open, and hands every shot to widgetShot under a name made from the theme's id. One
 * SampleWindow serves for the whole loop, so its widgets pass through the theme changes without
 * being rebuilt, while the sheet is made anew for each theme. Where a theme has a sidebar colour,
 * the test also reads a point in the sidebar and checks that colour, both bare and dimmed by the
 * sheet's backdrop.
 */
#include "core/Money.h"
#include "support/ScratchSettings.h"
#include "support/WidgetShot.h"
#include "themes/AmountLabel.h"
#include "themes/CategoryPill.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemeViews.h"
#include "themes/ThemedText.h"
#include "widgets/DialogMove.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// A window put together from the themed pieces the way the main window uses them: a sidebar
// with its list, an account header, register-like rows with pills and amounts, and a sheet.
class SampleWindow : public QWidget {
public:
    SampleWindow()
    {
        resize(780, 470);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(makeSidebar());
        row->addWidget(makePage(), 1);
        // Sidebar and page together are the host's content, so a sheet's backdrop dims the sidebar
        // too, which the test relies on.
        host = new DialogHost(content, this);
        auto* whole = new QVBoxLayout(this);
        whole->setContentsMargins(0, 0, 0, 0);
        whole->addWidget(host);
    }

    void presentSheet()
    {
        // Every call makes a new MovableSheet and overwrites the pointer, so the caller has to
        // dismiss the previous sheet while it can still reach it.
        sheet = new MovableSheet(host->content(), [] {
            auto* view = new QWidget;
            auto* column = new QVBoxLayout(view);
            column->setContentsMargins(20, 6, 20, 18);
            column->setSpacing(10);
            auto* title = new QLabel("Rename Account");
            QFont bold = title->font();
            bold.setBold(true);
            bold.setPointSizeF(bold.pointSizeF() * 1.15);
            title->setFont(bold);
            column->addWidget(title);
            auto* field = new QLineEdit("Everyday Checking");
            field->setMinimumWidth(300);
            column->addWidget(field);
            auto* hint = new QLabel("The name shows in the sidebar and in reports.");
            setTextRole(hint, TextRole::secondary);
            column->addWidget(hint);
            auto* buttons = new QHBoxLayout;
            buttons->addStretch();
            buttons->addWidget(new QPushButton("Cancel"));
            auto* save = new QPushButton("Save");
            save->setDefault(true);
            buttons->addWidget(save);
            column->addLayout(buttons);
            // Frozen only after the last row is in the layout; a hint taken earlier would be too
            // small for the buttons.
            view->setFixedSize(view->sizeHint());
            return view;
        });
        sheet->setPresented(true);
    }

    DialogHost* host = nullptr;
    QWidget* sidebar = nullptr;
    // Null until presentSheet() has run.
    MovableSheet* sheet = nullptr;

private:
    QWidget* makeSidebar()
    {
        sidebar = new QWidget;
        // A width of 200 puts x = 100, where the test reads its pixels, in the middle of the
        // column.
        sidebar->setFixedWidth(200);
        auto* column = new QVBoxLayout(sidebar);
        column->setContentsMargins(10, 14, 10, 10);
        auto* caption = new QLabel("BANKING");
        setTextRole(caption, TextRole::secondary);
        column->addWidget(caption);
        auto* list = new QListView;
        list->setFrameShape(QFrame::NoFrame);
        auto* model = new QStringListModel(
            {"Home", "Everyday Checking", "Savings", "Visa Card", "Brokerage", "Reports", "Budget"}, list);
        list->setModel(model);
        list->setCurrentIndex(model->index(1));
        // The stretch carries the list down to the bottom margin, at y = 460 in a window 470 high.
        // Its seven rows end well above that, so the test's point at y = 440 is empty list
        // background.
        column->addWidget(list, 1);
        // Both skins are needed: this one paints the column, and the next keeps the list from
        // covering it with a background of its own.
        SidebarSkin::install(sidebar);
        SidebarListSkin::install(list);
        return sidebar;
    }

    QWidget* makePage()
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 12);

        auto* header = new QWidget;
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(16, 10, 16, 10);
        auto* titles = new QVBoxLayout;
        auto* title = new QLabel("Everyday Checking");
        QFont big = title->font();
        big.setPointSizeF(big.pointSizeF() * 1.5);
        big.setBold(true);
        title->setFont(big);
        auto* detail = new QLabel("Checking · 128 transactions");
        setTextRole(detail, TextRole::secondary);
        titles->addWidget(title);
        titles->addWidget(detail);
        headerRow->addLayout(titles, 1);
        auto* balance = new QLabel(Money::format(421830));
        balance->setFont(big);
        headerRow->addWidget(balance);
        HeaderBannerSkin::install(header);
        column->addWidget(header);

        auto* rows = new QGridLayout;
        rows->setContentsMargins(16, 8, 16, 0);
        rows->setHorizontalSpacing(14);
        rows->setVerticalSpacing(8);
        struct Line {
            const char* date;
            const char* payee;
            const char* category;
            qint64 cents;
        };
        // Amounts are cents, so -8412 is 84.12 going out. The rows mix both signs, and the two
        // Food categories share a dot colour because the colour follows the top-level part.
        const Line lines[] = {
            {"03/01/24", "Greenleaf Market", "Food:Groceries", -8412},
            {"03/02/24", "City Power", "Utilities:Electric", -11250},
            {"03/04/24", "Payroll", "Income:Salary", 248000},
            {"03/05/24", "Corner Bistro", "Food:Dining", -3275},
            {"03/07/24", "Savings", "Transfer", -50000},
            {"03/09/24", "Bookshop", "Leisure:Books", -1899},
        };
        int r = 0;
        for (const Line& line : lines) {
            auto* date = new QLabel(line.date);
            setTextRole(date, TextRole::secondary);
            rows->addWidget(date, r, 0);
            rows->addWidget(new QLabel(line.payee), r, 1);
            const QString category = QString::fromUtf8(line.category);
            // A transfer shows the account name in brackets, while the second argument stays
            // "Transfer" and remains the category. The other rows pass the same string for both.
            rows->addWidget(new CategoryPill(category == "Transfer" ? "[Savings]" : category, category), r, 2,
                Qt::AlignLeft);
            rows->addWidget(new AmountLabel(line.cents), r, 3);
            ++r;
        }
        // Payee and category share the spare width equally, which leaves dates and amounts at the
        // outer edges.
        rows->setColumnStretch(1, 1);
        rows->setColumnStretch(2, 1);
        column->addLayout(rows);
        column->addStretch();
        return page;
    }
};

class ThemeScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { installThemes(); }
    void TearDown() override
    {
        ThemeStore::shared().apply(Theme::standard(), false);
        QCoreApplication::processEvents();
    }

    static QImage shoot(SampleWindow& window, const Theme& theme, const QString& suffix = {})
    {
        // The second shot of a theme finds its id already current and skips the apply, so the
        // sheet opened in between is not put through another change. For the theme "high-contrast"
        // the two names are sample-high-contrast and sample-high-contrast-sheet.
        if (ThemeStore::shared().current().id != theme.id)
            ThemeStore::shared().apply(theme, false);
        return test::widgetShot(window, QStringLiteral("sample-%1%2").arg(theme.id, suffix));
    }

    test::ScratchSettings settings;
};

TEST_F(ThemeScreenshotTest, SampleWindowTakesEachThemeWithAndWithoutItsSheet)
{
    SampleWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    for (const Theme& theme : Theme::builtIns()) {
        const QImage plain = shoot(window, theme);
        ASSERT_FALSE(plain.isNull());
        window.presentSheet();
        const QImage covered = shoot(window, theme, QStringLiteral("-sheet"));
        // Dismissed before the early continue, so a theme without a sidebar colour also drops its
        // sheet and the next plain shot has no backdrop.
        window.sheet->setPresented(false);
        if (!theme.sidebarColor)
            continue;
        // The sidebar's colour, and under the sheet's backdrop that colour at 75 %.
        const QColor expected = ThemePaint::color(*theme.sidebarColor);
        EXPECT_NEAR(plain.pixelColor(100, 440).blueF(), expected.blueF(), 0.01) << theme.id.toStdString();
        // At 75 % a channel of 0.40 comes out near 0.30, and 0.02 either way is accepted.
        EXPECT_NEAR(covered.pixelColor(100, 440).redF(), expected.redF() * 0.75, 0.02)
            << theme.id.toStdString();
        EXPECT_NEAR(covered.pixelColor(100, 440).blueF(), expected.blueF() * 0.75, 0.02)
            << theme.id.toStdString();
    }
}

} // namespace
