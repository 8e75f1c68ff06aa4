/*
 * Runs the tag manager in a shown window with a dialog host, over tags that come from two places:
 * the text on transactions and the table of declared tags. The tests filter, select, rename,
 * merge, create and delete through the widgets, then compare the list with the database. Tags that
 * differ only in case are expected to count as one throughout. Sheets are taken from the top of
 * the host's stack, and events are processed after each confirmation before the result is checked.
 */
#include "categories/TagManagerSheet.h"
#include "categories/TagList.h"
#include "categories/TagNameSheet.h"

#include "database/Database.h"
#include "store/AppStore.h"
#include "widgets/DialogMove.h"

#include "support/StoreFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vesmor;

namespace {

// The tag manager as the content of a window with a dialog stack, over tags in use.
class TagManagerSheetTest : public test::StoreFixture {
protected:
    // Sets up three tags: "Food" and "Trip" on one transaction, "trip" in another spelling on a
    // second, and "Gift", which is declared but used nowhere. The SQL goes past the store, so it
    // is reloaded before the manager is built.
    void SetUp() override
    {
        StoreFixture::SetUp();
        const qint64 checking = makeAccount("Checking");
        first = makeTxn(checking, "2024-01-01", -100, "Cafe");
        const qint64 second = makeTxn(checking, "2024-01-02", -200, "Inn");
        store->db()->run("UPDATE transactions SET tag = 'Food, Trip' WHERE id = ?", {first});
        store->db()->run("UPDATE transactions SET tag = 'trip' WHERE id = ?", {second});
        store->db()->run("INSERT INTO tag_list(name) VALUES ('Gift')");
        store->reload();
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        manager = new TagManagerSheet(*store);
        host = new DialogHost(manager, window.get());
        host->setGeometry(0, 0, 900, 700);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        list = manager->findChild<TagListView*>("tagList");
    }

    // The window goes first because the manager in it refers to the store.
    void TearDown() override
    {
        window.reset();
        StoreFixture::TearDown();
    }

    // A hidden list counts as empty, since the note may be standing in its place.
    QStringList listed() const
    {
        QStringList result;
        if (list->isVisible()) {
            for (int row = 0; row < list->model()->rowCount(); ++row)
                result.append(list->model()->index(row, 0).data().toString());
        }
        return result;
    }

    // The name must be listed at the time of the call; otherwise the row is -1 and the point
    // belongs to no row.
    QPoint rowCentre(const QString& name) const
    {
        return list->visualRect(list->model()->index(listed().indexOf(name), 0)).center();
    }

    QWidget* topDialog() const
    {
        return host->stack().isEmpty() ? nullptr : host->stack().constLast().view.data();
    }
    QPushButton* button(const char* name) const { return manager->findChild<QPushButton*>(name); }
    QLineEdit* filter() const { return manager->findChild<QLineEdit*>("tagFilter"); }
    // Gives the text only while the note is visible, so an empty result means that no note is
    // shown.
    QString emptyNote() const
    {
        auto* note = manager->findChild<QLabel*>("tagsEmpty");
        return note->isVisible() ? note->text() : QString();
    }
    // Reads the tag text straight from the database; an unknown id gives an empty string.
    QString tagOf(qint64 id)
    {
        return store->db()
            ->query<QString>("SELECT tag FROM transactions WHERE id = ?", {id},
                [](const Database::Row& r) { return r.text(0); })
            .value(0);
    }

    qint64 first = 0;
    std::unique_ptr<QWidget> window;
    TagManagerSheet* manager = nullptr;
    DialogHost* host = nullptr;
    TagListView* list = nullptr;
};

// Selects a tag, filters it out of sight and deletes it all the same.
TEST_F(TagManagerSheetTest, FilterKeepsTheSelectionAndExplainsAnEmptyList)
{
    // "Trip" and "trip" make one row.
    EXPECT_EQ(listed(), QStringList({"Food", "Gift", "Trip"}));
    EXPECT_FALSE(button("renameTag")->isEnabled());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre("Trip"));
    EXPECT_EQ(manager->selection(), "Trip");

    // Spaces around the filter and its case are ignored, so this works as "fo" and leaves "Food".
    QTest::keyClicks(filter(), "  FO ");
    EXPECT_EQ(listed(), QStringList({"Food"}));
    // The key is added to what is there, making "  FO x", which no tag contains.
    QTest::keyClicks(filter(), "x");
    EXPECT_EQ(emptyNote(), "No matching tags.");
    // The hidden tag stays the one the buttons act on.
    EXPECT_TRUE(button("deleteTag")->isEnabled());
    QTest::mouseClick(button("deleteTag"), Qt::LeftButton);
    EXPECT_EQ(topDialog()->findChild<QLabel*>("sheetTitle")->text(), "Delete the tag “Trip”?");
    EXPECT_EQ(topDialog()->findChild<QLabel*>("deleteExplanation")->text(),
        "It will be removed from 2 transaction or split lines. The transactions themselves are not changed.");
    QTest::mouseClick(topDialog()->findChild<QPushButton*>("confirmDelete"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // Only the deleted tag goes: "Food, Trip" becomes "Food", with no comma left behind.
    EXPECT_EQ(tagOf(first), "Food");
    EXPECT_TRUE(manager->selection().isEmpty());
    EXPECT_EQ(topDialog(), nullptr);
}

// Both sources have to be emptied, as either one alone would still supply a tag. The invitation
// then wins over the "No matching tags." note, although a filter is set.
TEST_F(TagManagerSheetTest, WithNoTagsTheListInvitesANewOneWhateverTheFilter)
{
    store->db()->run("UPDATE transactions SET tag = ''");
    store->db()->run("DELETE FROM tag_list");
    store->reload();
    QTest::keyClicks(filter(), "abc");
    EXPECT_EQ(emptyNote(), "No tags yet. Choose New Tag… to create one.");
}

// Renames "Food" to a spelling of "Trip", so that a rename turns into a merge.
TEST_F(TagManagerSheetTest, DoubleClickRenamesAndANameInUseMerges)
{
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre("Food"));
    auto* sheet = qobject_cast<TagNameSheet*>(topDialog());
    ASSERT_TRUE(sheet);
    // The double click selects the row as well as opening the sheet.
    EXPECT_EQ(manager->selection(), "Food");
    EXPECT_EQ(sheet->findChild<QLabel*>("sheetTitle")->text(), "Rename Tag");
    auto* name = sheet->findChild<QLineEdit*>("tagName");
    EXPECT_EQ(name->text(), "Food");
    name->setText("  ");
    EXPECT_FALSE(sheet->findChild<QPushButton*>("okButton")->isEnabled());
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(topDialog(), sheet) << "Return in a blank field does nothing";

    // "TRIP" equals "Trip" apart from case. The first transaction goes from "Food, Trip" to a
    // single "TRIP", and the second from "trip" to "TRIP", so the new spelling is used everywhere.
    name->setText("TRIP");
    QTest::keyClick(name, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(topDialog(), nullptr);
    // Both spellings became one tag, named once on the row that had both.
    EXPECT_EQ(listed(), QStringList({"Gift", "TRIP"}));
    // "TRIP" sorts after "Gift" and is the last row. Its 2 uses are the two transactions; the one
    // that had both tags counts once.
    EXPECT_EQ(manager->findChild<TagListModel*>()->rows().last().uses, 2);
    EXPECT_EQ(tagOf(first), "TRIP");
    EXPECT_EQ(manager->selection(), "TRIP");
    EXPECT_TRUE(button("renameTag")->isEnabled());
}

// Creates a tag that exists in another case, then deletes the unused original.
TEST_F(TagManagerSheetTest, NewTagDeclaresItOnceAndDeletingAnUnusedOneForgetsIt)
{
    QTest::mouseClick(button("newTag"), Qt::LeftButton);
    auto* sheet = qobject_cast<TagNameSheet*>(topDialog());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLabel*>("sheetTitle")->text(), "New Tag");
    sheet->findChild<QLineEdit*>("tagName")->setText("gift");
    sheet->save();
    QCoreApplication::processEvents();
    EXPECT_EQ(topDialog(), nullptr);
    // The sheet closes as after a success, but "Gift" keeps its spelling and gets no second row.
    EXPECT_EQ(listed(), QStringList({"Food", "Gift", "Trip"}));
    EXPECT_FALSE(button("renameTag")->isEnabled()) << "\"gift\" highlights no row";

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre("Gift"));
    QTest::mouseClick(button("deleteTag"), Qt::LeftButton);
    EXPECT_EQ(topDialog()->findChild<QLabel*>("deleteExplanation")->text(), "No transactions use this tag.");
    QTest::mouseClick(topDialog()->findChild<QPushButton*>("confirmDelete"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // "Gift" was the only declared tag, so a count of 0 also shows that "gift" left no row of its
    // own.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM tag_list"), 0);
    EXPECT_EQ(listed(), QStringList({"Food", "Trip"}));
}

} // namespace
