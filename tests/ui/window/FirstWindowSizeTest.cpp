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
    for (const SidebarItem& item : {SidebarItem::of(SidebarItem::Page::all),
             SidebarItem::of(SidebarItem::Page::budget), SidebarItem::of(SidebarItem::Page::home),
             SidebarItem::accountOf(checking->id)}) {
        window.setSelection(item);
        settle();
        QWidget* page = area(window).router()->page();
        const std::string title = shownTitle(window).toStdString();
        EXPECT_LE(page->minimumSizeHint().width(), page->width()) << title << ": nothing runs off the pane";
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
