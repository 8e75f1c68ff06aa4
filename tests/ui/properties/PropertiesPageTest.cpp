/*
 * Drives the HomeValueView page through a real store: adding, renaming, removing and switching
 * properties. Each test fills the store first, then calls open(), which builds and shows the page.
 * Clicks, key presses and direct calls then change the page, and the checks read both its widgets
 * and the store. The picker's entries, the selected id and the embedded editor have to agree after
 * every step.
 */
#include "properties/HomeValueView.h"

#include "properties/PropertyValueView.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/MessageBoxButtons.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vesmor;

namespace {

class PropertiesPage : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
    test::ScratchSettings settings;
    std::unique_ptr<HomeValueView> page;

    // Seed the store before calling this when a test needs properties at start-up. The page must
    // be shown, because Qt reports isVisible() as false for a child until its ancestors are shown
    // too.
    HomeValueView& open()
    {
        page = std::make_unique<HomeValueView>(*store);
        page->resize(1000, 800);
        page->show();
        return *page;
    }

    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < page->picker()->count(); ++i)
            names << page->picker()->itemText(i);
        return names;
    }
};

// With no property there is no editor object at all, so editor() is null rather than hidden and
// must be checked before it is used.
TEST_F(PropertiesPage, AnEmptyFileInvitesTheFirstProperty)
{
    HomeValueView& view = open();
    EXPECT_TRUE(view.title()->isVisible());
    EXPECT_FALSE(view.picker()->isVisible());
    EXPECT_FALSE(view.removeButton()->isVisible());
    EXPECT_TRUE(view.emptyState()->isVisible());
    EXPECT_EQ(view.editor(), nullptr);

    QTest::mouseClick(view.emptyAddButton(), Qt::LeftButton);
    EXPECT_EQ(listed(), QStringList {"My Home"});
    ASSERT_NE(view.editor(), nullptr);
    EXPECT_EQ(view.editor()->nameField()->text(), "My Home");
    EXPECT_FALSE(view.emptyState()->isVisible());
    EXPECT_TRUE(view.removeButton()->isVisible());

    // Names need not be unique; each new one is listed last and chosen.
    QTest::mouseClick(view.addButton(), Qt::LeftButton);
    QTest::mouseClick(view.addButton(), Qt::LeftButton);
    EXPECT_EQ(listed(), (QStringList {"My Home", "New Property", "New Property"}));
    EXPECT_EQ(view.picker()->currentIndex(), 2);
    // Two entries share the name "New Property", so only the id proves that the newest one was
    // chosen.
    EXPECT_EQ(view.selected(), view.props().last().id);
}

TEST_F(PropertiesPage, ANameTypedInTheEditorShowsInThePickerAsItIsTyped)
{
    addProperty(*store, "Main");
    HomeValueView& view = open();
    QLineEdit* name = view.editor()->nameField();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(listed(), QStringList {"Untitled property"});
    EXPECT_EQ(view.editor()->heading()->text(), "Property");
    QTest::keyClicks(name, "Cabin");
    EXPECT_EQ(listed(), QStringList {"Cabin"});
    EXPECT_EQ(properties(*store).value(0).name, "Cabin");
}

TEST_F(PropertiesPage, RemovingChoosesTheFirstRemainingProperty)
{
    const qint64 first = *addProperty(*store, "One");
    const qint64 second = *addProperty(*store, "Two");
    const qint64 third = *addProperty(*store, "Three");
    // Gives the third property a history, so that its removal can be shown to delete the estimates
    // as well.
    saveHomeEstimates(*store, {{"Zillow", 100}}, third, "2024-05-15");
    HomeValueView& view = open();
    EXPECT_EQ(view.selected(), first);

    view.select(third);
    ASSERT_TRUE(test::clickButton(view.confirmRemove(), "Cancel"));
    EXPECT_EQ(properties(*store).size(), 3);
    EXPECT_EQ(view.selected(), third);

    // The selection goes from the third property to the first, not to its neighbour "Two".
    ASSERT_TRUE(test::clickButton(view.confirmRemove(), "Remove"));
    EXPECT_EQ(listed(), (QStringList {"One", "Two"}));
    EXPECT_EQ(view.selected(), first);
    EXPECT_TRUE(homeHistory(*store, third).isEmpty());

    // Removing "Two" leaves "One" selected, so the second confirmation needs no select() call and
    // empties the list.
    view.select(second);
    ASSERT_TRUE(test::clickButton(view.confirmRemove(), "Remove"));
    ASSERT_TRUE(test::clickButton(view.confirmRemove(), "Remove"));
    EXPECT_TRUE(view.emptyState()->isVisible());
    EXPECT_TRUE(view.title()->isVisible());
    EXPECT_EQ(view.editor(), nullptr);
}

TEST_F(PropertiesPage, SwitchingPropertiesDropsUnsavedEstimates)
{
    const qint64 first = *addProperty(*store, "One");
    const qint64 second = *addProperty(*store, "Two");
    saveHomeEstimates(*store, {{"Zillow", 45'000'000}}, second, "2024-05-01");
    HomeValueView& view = open();
    // This figure is put in the first property's field and never saved.
    view.editor()->estimateField(HomeSource::redfin)->setText("300000");

    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it by hand.
    view.picker()->setCurrentIndex(1);
    Q_EMIT view.picker()->activated(1);
    ASSERT_EQ(view.editor()->propertyID(), second);
    // Amounts are stored in cents: 45'000'000 is shown as 450,000.00.
    EXPECT_EQ(view.editor()->estimateField(HomeSource::zillow)->text(), "450,000.00");
    EXPECT_EQ(view.editor()->estimateField(HomeSource::redfin)->text(), "");

    // Going back builds the fields from the store again, so the 300000 entered earlier is gone.
    view.select(first);
    EXPECT_EQ(view.editor()->estimateField(HomeSource::redfin)->text(), "");
}

} // namespace
