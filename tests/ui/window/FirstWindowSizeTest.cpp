#include "MainWindowFixture.h"
#include "SampleBook.h"

#include "database/Database.h"
#include "register/RegisterModel.h"
#include "register/RegisterTable.h"

#include <QHeaderView>

using namespace vesmor;

namespace {

// The first window on a 1024 × 700 screen, the smallest the program is made for, with the
// sidebar at its usual width.
class FirstWindowSizeTest : public test::MainWindowFixture {};

QList<SidebarItem> everyPage(qint64 accountID)
{
    QList<SidebarItem> pages {SidebarItem::accountOf(accountID)};
    for (const SidebarItem::Page page : {SidebarItem::Page::home, SidebarItem::Page::all,
             SidebarItem::Page::budget, SidebarItem::Page::calendar, SidebarItem::Page::scheduled,
             SidebarItem::Page::importCheck, SidebarItem::Page::insights, SidebarItem::Page::customGraphs,
             SidebarItem::Page::reports, SidebarItem::Page::homeValue})
        pages << SidebarItem::of(page);
    for (const GraphKind kind : {GraphKind::accountBalance, GraphKind::netWorth, GraphKind::expenses,
             GraphKind::income, GraphKind::incomeExpenses, GraphKind::assetAllocation})
        pages << SidebarItem::graphOf(kind);
    return pages;
}

// The widgets a user would see cut off at the pane's right edge. A page inside a scroll area
// without a horizontal bar is cut the same way, however small its minimum.
QList<const QWidget*> cutAtTheRight(const QWidget* page)
{
    QList<const QWidget*> cut;
    for (const QWidget* widget : page->findChildren<QWidget*>()) {
        if (widget->isVisibleTo(page)
            && widget->mapTo(page, QPoint(widget->width(), 0)).x() > page->width() + 1)
            cut << widget;
    }
    return cut;
}

TEST_F(FirstWindowSizeTest, EveryPageFitsBesideTheSidebarAndRegistersShowTheirMoney)
{
    test::writeSampleBook(*store->db());
    store->reload();
    ContentView& window = openWindow();
    window.resize(976, 620);
    settle();
    const auto checking = std::find_if(store->accounts().cbegin(), store->accounts().cend(),
        [](const Account& account) { return account.kind == AccountKind::checking; });
    ASSERT_NE(checking, store->accounts().cend());
    for (const SidebarItem& item : everyPage(checking->id)) {
        window.setSelection(item);
        settle();
        QWidget* page = area(window).router()->page();
        const std::string title = shownTitle(window).toStdString();
        EXPECT_LE(page->minimumSizeHint().width(), page->width()) << title << ": nothing runs off the pane";
        for (const QWidget* cut : cutAtTheRight(page))
            ADD_FAILURE() << title << ": " << cut->metaObject()->className() << " "
                          << cut->objectName().toStdString() << " runs past the pane's edge";
        auto* table = page->findChild<RegisterTable*>();
        if (!table)
            continue;
        const auto& model = static_cast<const RegisterModel&>(*table->model());
        for (const RegisterColumn column :
            {RegisterColumn::payment, RegisterColumn::clr, RegisterColumn::deposit, RegisterColumn::balance}) {
            const int section = model.sectionOf(column);
            if (section < 0)
                continue;
            QHeaderView* header = table->horizontalHeader();
            EXPECT_LE(header->sectionViewportPosition(section) + header->sectionSize(section),
                table->viewport()->width())
                << title << ", column " << int(column);
        }
    }
}

} // namespace
