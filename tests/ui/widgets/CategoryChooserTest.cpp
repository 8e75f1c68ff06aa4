/*
 * Drives the category chooser as a user would, with keys and clicks on a shown window, and checks
 * the panel's entries, its highlight and the resulting selection. Keys go to the chooser while the
 * panel is closed and to the panel's search field once it is open. Opening, closing and picking
 * are each followed by settle() before the result is read.
 */
#include "widgets/CategoryChooser.h"

#include "support/ScratchSettings.h"

#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Starts each test with four choices, a "(none)" entry and new names allowed. The chooser is shown
// and focused, since the tests check keyboard focus.
class CategoryChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chooser.setChoices({"Auto:Fuel", "Food:Groceries", "Gifts", "Home"});
        chooser.setPlaceholder("(none)");
        chooser.setAllowNone(true);
        chooser.setAllowNew(true);
        chooser.resize(200, 26);
        chooser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
        chooser.setFocus();
    }

    CategoryChoiceList* panel() const { return qobject_cast<CategoryChoiceList*>(chooser.panel()); }

    // Runs the event loop several times, because handling one event can post another that a single
    // pass might leave waiting.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    test::ScratchSettings settings;
    CategoryChooser chooser;
};

} // namespace

TEST_F(CategoryChooserTest, TypingALetterSearchesAndReturnPicks)
{
    QSignalSpy picked(&chooser, &CategoryChooser::picked);
    QTest::keyClick(&chooser, Qt::Key_G);
    settle();
    ASSERT_TRUE(chooser.isPanelOpen());
    EXPECT_EQ(panel()->search()->text(), "g");
    EXPECT_TRUE(panel()->search()->hasFocus());
    EXPECT_EQ(panel()->entries().first().value, "Gifts")
        << "Gifts begins with g, Food:Groceries has a word that does";
    EXPECT_EQ(panel()->highlight(), 0);

    // Three presses reach the end of a list of up to four entries; any press left over must
    // neither wrap round nor leave the list.
    QTest::keyClick(panel()->search(), Qt::Key_Down);
    QTest::keyClick(panel()->search(), Qt::Key_Down);
    QTest::keyClick(panel()->search(), Qt::Key_Down);
    EXPECT_EQ(panel()->highlight(), int(panel()->entries().size()) - 1)
        << "the highlight stops at the last entry";
    QTest::keyClick(panel()->search(), Qt::Key_Up);
    QTest::keyClick(panel()->search(), Qt::Key_Up);
    QTest::keyClick(panel()->search(), Qt::Key_Up);
    EXPECT_EQ(panel()->highlight(), 0);
    QTest::keyClick(panel()->search(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(chooser.isPanelOpen());
    EXPECT_EQ(chooser.selection(), "Gifts");
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0][0].toString(), "Gifts");
    EXPECT_EQ(chooser.accessibleDescription(), "Gifts");
}

TEST_F(CategoryChooserTest, ANewCategoryAndNoCategory)
{
    // The spaces around the name are there to be trimmed: both the offered title and the selection
    // must read "Pet Food".
    chooser.openPanel("  Pet Food ");
    settle();
    EXPECT_EQ(panel()->entries().last().title, "Use new category “Pet Food”");
    // The offer of a new category comes last, and here one step down from the first entry is
    // enough to reach it.
    QTest::keyClick(panel()->search(), Qt::Key_Down);
    QTest::keyClick(panel()->search(), Qt::Key_Return);
    settle();
    EXPECT_EQ(chooser.selection(), "Pet Food");

    // With an empty search the "(none)" entry comes first and is already highlighted, so Return
    // alone clears the selection made above.
    chooser.openPanel(QString());
    settle();
    EXPECT_EQ(panel()->entries().first().title, "(none)");
    QTest::keyClick(panel()->search(), Qt::Key_Return);
    settle();
    EXPECT_EQ(chooser.selection(), "");
    // The description says "none" in words, where the selection itself is an empty string.
    EXPECT_EQ(chooser.accessibleDescription(), "none");
}

TEST_F(CategoryChooserTest, ClickingARowPicksItAndAnEmptyListPicksNothing)
{
    chooser.openPanel("zzz");
    settle();
    // Nothing matches and a new entry is offered: only it is listed.
    ASSERT_EQ(panel()->entries().size(), 1);
    // The panel is still open here; opening it again with the same text makes the list follow the
    // changed setting.
    chooser.setAllowNew(false);
    chooser.openPanel("zzz");
    settle();
    EXPECT_TRUE(panel()->entries().isEmpty());
    QTest::keyClick(panel()->search(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(chooser.isPanelOpen()) << "Return with nothing listed does nothing";

    chooser.openPanel("home");
    settle();
    QListView* list = panel()->list();
    // visualRect() gives viewport coordinates, so the click has to go to the viewport and not to
    // the list itself.
    const QRect row = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    settle();
    EXPECT_EQ(chooser.selection(), "Home");
}

TEST_F(CategoryChooserTest, AClickReopensTheSameSearch)
{
    // The search text must outlive the closed panel, although nothing was picked: the later click
    // finds "foo" again.
    chooser.openPanel("foo");
    settle();
    panel()->close();
    settle();
    EXPECT_EQ(chooser.selection(), "") << "closing without a choice changes nothing";
    QTest::mouseClick(&chooser, Qt::LeftButton);
    settle();
    ASSERT_TRUE(chooser.isPanelOpen());
    EXPECT_EQ(panel()->search()->text(), "foo");
}
