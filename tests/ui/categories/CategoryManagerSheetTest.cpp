/*
 * Drives the category manager through simulated clicks, keys, drops and direct calls, on a real
 * store and database. Each test starts from the same seven categories, with the manager set as the
 * content of a dialog host inside a shown window. Sheets opened by the manager land on the host's
 * stack, where the tests pick up the last one, fill it in and confirm it. Results are then checked
 * on three levels: the rows the list shows, the names in the database, and the manager's own
 * selection and buttons. Closing a sheet may need queued events, so events are processed before
 * the stack is expected to be empty.
 */
#include "categories/CategoryManagerSheet.h"
#include "categories/CategoryEditSheet.h"
#include "categories/CategoryList.h"

#include "database/Database.h"
#include "store/AppStore.h"
#include "widgets/DialogMove.h"

#include "support/StoreFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vesmor;

namespace {

QStringList names(const QList<CategoryRow>& rows)
{
    QStringList result;
    for (const CategoryRow& row : rows)
        result.append(row.name);
    return result;
}

// The manager as the content of a window with a dialog stack, on a small tree of categories.
class CategoryManagerSheetTest : public test::StoreFixture {
protected:
    // The base part comes first because sql(), makeAccount() and the store are used right after
    // it.
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The names are picked for their edges: "Auto Insurance" starts with "Auto" but has no
        // colon, so it is a neighbour and not a child. "Salary" is the one row with the income and
        // tax flags, which a new subcategory is expected to take over.
        sql("INSERT INTO categories(name) VALUES ('Auto'), ('Auto:Fuel'), ('Auto:Fuel:Diesel'), "
            "('Auto Insurance'), ('Boat'), ('Food');"
            "INSERT INTO categories(name, is_income, is_tax) VALUES ('Salary', 1, 1);");
        checking = makeAccount("Checking");
        // The rows were written by plain SQL, past the store, so it has to read them before the
        // manager is built on it.
        store->reload();
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        manager = new CategoryManagerSheet(*store);
        host = new DialogHost(manager, window.get());
        host->setGeometry(0, 0, 1000, 700);
        window->show();
        // Clicks and drops are aimed at row rectangles, so the window must be on screen and laid
        // out before a test asks for them.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        list = manager->findChild<CategoryListView*>("categoryList");
    }

    // The widgets work on the store by reference, so they are destroyed before the base fixture
    // cleans up.
    void TearDown() override
    {
        window.reset();
        StoreFixture::TearDown();
    }

    // Reads the model and not the manager, so filter and collapse both count. The tool tip is used
    // because it carries the full path, such as "Auto:Fuel:Diesel".
    QStringList listed() const
    {
        QStringList result;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            result.append(list->model()->index(row, 0).data(Qt::ToolTipRole).toString());
        return result;
    }

    // Asks the database itself, so a change that reached only the store's loaded data would not
    // pass.
    QStringList stored()
    {
        return store->db()->query<QString>("SELECT name FROM categories ORDER BY name", {},
            [](const Database::Row& r) { return r.text(0); });
    }

    // The newest dialog is the last on the stack; null means that none is open.
    QWidget* topDialog() const
    {
        return host->stack().isEmpty() ? nullptr : host->stack().constLast().view.data();
    }

    // Searches below the manager only; the buttons of a sheet are looked up through topDialog().
    // An unknown name gives null, which the callers do not check.
    QPushButton* button(const char* name) const { return manager->findChild<QPushButton*>(name); }

    // Delivers a drop of `text` onto the row of `target` the way a drag ending there does.
    bool dropText(const QString& target, const QString& text)
    {
        // The position in shown() serves as the model row, so both must keep the same order. The
        // target has to be visible: a name that is filtered out or collapsed away gives -1 and no
        // usable rectangle.
        const int row = names(manager->shown()).indexOf(target);
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        // The events keep just a pointer to this object, so it must outlive both of them.
        QMimeData mime;
        mime.setText(text);
        // The enter event goes ahead of the drop, as in a real drag. Both go to the viewport
        // because visualRect() answers in viewport coordinates.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
        return drop.isAccepted();
    }

    qint64 checking = 0;
    // The one owner in the fixture. The raw pointers below lead to widgets that live in this
    // window and are dead once TearDown() has reset it.
    std::unique_ptr<QWidget> window;
    CategoryManagerSheet* manager = nullptr;
    DialogHost* host = nullptr;
    CategoryListView* list = nullptr;
};

// Collapses one branch, filters across it, then collapses and expands everything, checking the
// listed rows after each step.
TEST_F(CategoryManagerSheetTest, FilterAndCollapseDecideWhatTheListShows)
{
    QStringList all {"Auto", "Auto Insurance", "Auto:Fuel", "Auto:Fuel:Diesel", "Boat", "Food", "Salary"};
    QStringList shown = listed();
    // Both sides are sorted because only the set of names matters here, not the order of the rows.
    all.sort();
    shown.sort();
    ASSERT_EQ(shown, all);

    // The chevron of "Auto" closes its branch but keeps "Auto Insurance".
    const int autoRow = listed().indexOf("Auto");
    const QRect rect = list->visualRect(list->model()->index(autoRow, 0));
    // The delegate supplies the chevron's rectangle, so the click follows the drawn layout and not
    // fixed pixels. It must act on the branch alone, without selecting the row under it.
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, CategoryRowDelegate::chevronRect(rect, 0).center());
    EXPECT_FALSE(listed().contains("Auto:Fuel"));
    EXPECT_FALSE(listed().contains("Auto:Fuel:Diesel"));
    EXPECT_TRUE(listed().contains("Auto Insurance"));
    EXPECT_TRUE(manager->selection().isEmpty()) << "the chevron does not pick the row";

    QTest::keyClicks(manager->findChild<QLineEdit*>("categoryFilter"), "fuel");
    // The filter ignores case and looks into collapsed branches: both names contain "fuel" and are
    // listed although "Auto" is closed, and "Auto" itself is not.
    EXPECT_EQ(listed(), QStringList({"Auto:Fuel", "Auto:Fuel:Diesel"}));
    manager->findChild<QLineEdit*>("categoryFilter")->clear();
    EXPECT_FALSE(listed().contains("Auto:Fuel")) << "the branch stays collapsed";

    QTest::mouseClick(button("collapseAll"), Qt::LeftButton);
    // Seven categories less "Auto:Fuel" and "Auto:Fuel:Diesel" leave the five top-level ones.
    EXPECT_EQ(listed().size(), 5);
    QTest::mouseClick(button("expandAll"), Qt::LeftButton);
    EXPECT_EQ(listed().size(), 7);
}

// Goes through accepted, ignored and refused drops in turn. Later steps build on the tree the
// first drop leaves, so their order matters.
TEST_F(CategoryManagerSheetTest, DropsMoveListedCategoriesOnly)
{
    // "Boat" has no children yet; marking it collapsed first makes it visible below that a drop
    // opens its target.
    manager->setCollapsed("Boat", true);
    EXPECT_TRUE(dropText("Boat", "Auto:Fuel"));
    // A move takes the whole branch along: "Auto:Fuel" becomes "Boat:Fuel", so "Auto:Fuel:Diesel"
    // becomes "Boat:Fuel:Diesel". The selection follows the new name.
    EXPECT_TRUE(stored().contains("Boat:Fuel:Diesel"));
    EXPECT_EQ(manager->selection(), "Boat:Fuel");
    EXPECT_FALSE(manager->collapsed().contains("Boat"));
    EXPECT_TRUE(button("editCategory")->isEnabled());

    const QStringList before = stored();
    EXPECT_FALSE(dropText("Boat", "Boat")) << "onto itself";
    // A drop onto itself is turned down without an error, unlike the drop onto a subcategory
    // further down.
    EXPECT_FALSE(store->errorMessage().has_value());
    // Text dragged in from another program names no category and changes nothing.
    EXPECT_FALSE(dropText("Food", "Some text"));
    // Dropped text must match a name exactly; "boat" differs from "Boat" in case alone and is
    // still no category.
    EXPECT_FALSE(dropText("Food", "boat"));
    EXPECT_EQ(manager->selection(), "Boat:Fuel");
    EXPECT_EQ(stored(), before);

    // Under its own subcategory: the store refuses and says why; the target opens anyway.
    manager->setCollapsed("Boat:Fuel", true);
    EXPECT_FALSE(dropText("Boat:Fuel", "Boat"));
    EXPECT_TRUE(store->errorMessage().has_value());
    EXPECT_FALSE(manager->collapsed().contains("Boat:Fuel"));
    EXPECT_EQ(stored(), before);

    // Nothing has to move here, yet the call reports success. False is kept for a name that does
    // not exist, as the last check shows.
    EXPECT_TRUE(manager->dropOnTopLevel("Food")) << "already at the top";
    EXPECT_TRUE(manager->dropOnTopLevel("Boat:Fuel"));
    // At the top level the branch loses its "Boat:" prefix, so "Boat:Fuel:Diesel" is now
    // "Fuel:Diesel".
    EXPECT_TRUE(stored().contains("Fuel:Diesel"));
    EXPECT_FALSE(manager->dropOnTopLevel("Nothing"));
}

// Checks which moves are offered for a subcategory and for a top-level category, and that choosing
// one carries it out.
TEST_F(CategoryManagerSheetTest, ContextMenuOffersTheTopLevelAndEveryOtherParent)
{
    // The menu is made without a parent, so the test owns it and deletes it through the pointer.
    std::unique_ptr<QMenu> menu(manager->contextMenu("Auto:Fuel", nullptr));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Make Top-Level Category");
    QStringList targets;
    for (QAction* action : menu->actions()[1]->menu()->actions())
        targets.append(action->text());
    // Three of the seven are left out: the category itself, "Auto:Fuel:Diesel" below it, and
    // "Auto", where it already is.
    EXPECT_EQ(targets, QStringList({"Auto Insurance", "Boat", "Food", "Salary"}));

    // Entry 1 of the submenu is "Boat", by the order checked just above.
    menu->actions()[1]->menu()->actions()[1]->trigger();
    EXPECT_TRUE(stored().contains("Boat:Fuel:Diesel"));

    std::unique_ptr<QMenu> top(manager->contextMenu("Food", nullptr));
    // "Food" is at the top already, so the entry for moving it there is missing and "Move Under"
    // comes first.
    EXPECT_EQ(top->actions().size(), 1);
    EXPECT_EQ(top->actions()[0]->text(), "Move Under");
}

// Opens the delete dialog for an unused category and cancels, then for one in use and confirms
// with a replacement.
TEST_F(CategoryManagerSheetTest, DeleteHandsTheTransactionsToTheChosenCategory)
{
    // One transaction sits on the category and one on its subcategory, so the expected count of 2
    // is reached only if the whole branch is counted.
    makeTxn(checking, "2024-01-02", -500, "Station", "Auto:Fuel");
    makeTxn(checking, "2024-01-03", -700, "Station", "Auto:Fuel:Diesel");
    store->reload();

    manager->select("Food");
    QTest::mouseClick(button("deleteCategory"), Qt::LeftButton);
    ASSERT_TRUE(topDialog());
    EXPECT_EQ(topDialog()->findChild<QLabel*>("deleteExplanation")->text(),
        "No transactions use this category. Its subcategories are deleted too.");
    // With no transactions to hand over there is no picker at all.
    EXPECT_FALSE(topDialog()->findChild<QComboBox*>("reassignTo"));
    QTest::mouseClick(topDialog()->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    QCoreApplication::processEvents();

    manager->select("Auto:Fuel");
    QTest::mouseClick(button("deleteCategory"), Qt::LeftButton);
    QWidget* dialog = topDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QLabel*>("sheetTitle")->text(), "Delete “Auto:Fuel”?");
    EXPECT_TRUE(
        dialog->findChild<QLabel*>("deleteExplanation")->text().startsWith("2 transaction or split lines"));
    auto* picker = dialog->findChild<QComboBox*>("reassignTo");
    ASSERT_TRUE(picker);
    QStringList choices;
    for (int i = 0; i < picker->count(); ++i)
        choices.append(picker->itemText(i));
    // The category being deleted and its subcategory are not offered, since neither will exist to
    // take the transactions.
    EXPECT_EQ(choices, QStringList({"Uncategorized", "Auto", "Auto Insurance", "Boat", "Food", "Salary"}));
    picker->setCurrentText("Boat");
    QTest::mouseClick(dialog->findChild<QPushButton*>("confirmDelete"), Qt::LeftButton);
    QCoreApplication::processEvents();

    // Both transactions end up on plain "Boat"; the one from "Auto:Fuel:Diesel" gets no
    // subcategory there.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM transactions WHERE category = 'Boat'"), 2);
    EXPECT_FALSE(stored().contains("Auto:Fuel"));
    EXPECT_TRUE(manager->selection().isEmpty());
    EXPECT_FALSE(button("deleteCategory")->isEnabled());
    EXPECT_EQ(topDialog(), nullptr);
}

// Renames a category that has a child, then creates a subcategory below one with flags set.
TEST_F(CategoryManagerSheetTest, EditSheetRenamesAndStartsSubcategoriesLikeTheirParent)
{
    manager->select("Auto:Fuel");
    QTest::mouseClick(button("editCategory"), Qt::LeftButton);
    auto* edit = qobject_cast<CategoryEditSheet*>(topDialog());
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->findChild<QLabel*>("sheetTitle")->text(), "Edit “Auto:Fuel”");
    auto* name = edit->findChild<QLineEdit*>("categoryName");
    // The field holds the last part of the name only, without the "Auto:" path.
    EXPECT_EQ(name->text(), "Fuel");
    // A name of spaces counts as empty and must not be confirmed.
    name->setText("   ");
    EXPECT_FALSE(edit->findChild<QPushButton*>("okButton")->isEnabled());
    name->setText("Gas");
    QTest::mouseClick(edit->findChild<QPushButton*>("okButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // Only "Fuel" was edited, but the child's stored path changes with it.
    EXPECT_TRUE(stored().contains("Auto:Gas:Diesel"));
    EXPECT_EQ(topDialog(), nullptr);
    // The old name no longer lists, so the selection buttons wait for a new pick.
    EXPECT_FALSE(button("editCategory")->isEnabled());

    manager->select("Salary");
    QTest::mouseClick(button("newSubcategory"), Qt::LeftButton);
    edit = qobject_cast<CategoryEditSheet*>(topDialog());
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->findChild<QLabel*>("sheetTitle")->text(), "New Subcategory of “Salary”");
    EXPECT_TRUE(edit->findChild<QRadioButton*>("typeIncome")->isChecked());
    auto* tax = edit->findChild<QCheckBox*>("taxRelated");
    EXPECT_TRUE(tax->isChecked());
    auto* form = edit->findChild<QLineEdit*>("taxForm");
    EXPECT_TRUE(form->text().isEmpty());
    // Text is entered before the tax box is cleared to prove that hidden text is not saved: the
    // row must end with an empty tax_form.
    form->setText("W-2");
    tax->setChecked(false);
    EXPECT_TRUE(form->isHidden());
    // A colon separates levels, so inside a single name it is stored as a hyphen: "A:B" becomes
    // "Salary:A-B" and not a third level.
    edit->findChild<QLineEdit*>("categoryName")->setText("A:B");
    EXPECT_TRUE(edit->save());
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM categories WHERE name = 'Salary:A-B' AND is_income = 1 AND is_tax = 0 "
               "AND tax_form = ''"),
        1);
}

// "food" clashes with "Food" although the case differs, so save() fails and leaves an error in the
// store.
TEST_F(CategoryManagerSheetTest, ANameThatExistsKeepsTheSheetOpen)
{
    manager->openEditor(CategoryEditorMode::create(std::nullopt));
    auto* edit = qobject_cast<CategoryEditSheet*>(topDialog());
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->findChild<QLabel*>("sheetTitle")->text(), "New Category");
    edit->findChild<QLineEdit*>("categoryName")->setText("food");
    EXPECT_FALSE(edit->save());
    // Gives a queued close the chance to run, so that the sheet found below has really stayed
    // open.
    QCoreApplication::processEvents();
    EXPECT_TRUE(store->errorMessage().has_value());
    EXPECT_EQ(topDialog(), edit);
    EXPECT_EQ(edit->findChild<QLineEdit*>("categoryName")->text(), "food");
}

// Return presses OK from the sheet's type buttons and check box as from its fields, and a
// Return in the name field saves once, not twice.
TEST_F(CategoryManagerSheetTest, ReturnPressesOKFromEveryControlOfTheEditSheet)
{
    for (const char* control : {"typeIncome", "taxRelated", "categoryName"}) {
        manager->openEditor(CategoryEditorMode::create(std::nullopt));
        auto* edit = qobject_cast<CategoryEditSheet*>(topDialog());
        ASSERT_TRUE(edit);
        // Each round needs a name of its own, since one that exists would be refused. This also
        // exposes a double save: the second would meet the name just stored and set the error
        // checked at the end of the round.
        const QString name = QStringLiteral("Made by %1").arg(QString::fromLatin1(control));
        edit->findChild<QLineEdit*>("categoryName")->setText(name);
        auto* widget = edit->findChild<QWidget*>(QString::fromLatin1(control));
        ASSERT_TRUE(widget) << control;
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(topDialog(), nullptr) << control;
        EXPECT_TRUE(stored().contains(name)) << control;
        EXPECT_FALSE(store->errorMessage().has_value()) << control << ": saved once";
    }
}

} // namespace

// The sheet works from the keyboard: Tab from the filter reaches the list, the arrows pick a
// category, and Return opens the picked one as a double click does, rather than close the sheet.
TEST_F(CategoryManagerSheetTest, TheKeyboardReachesTheListAndReturnEditsThePickedCategory)
{
    QLineEdit* filter = manager->findChild<QLineEdit*>("categoryFilter");
    ASSERT_NE(filter, nullptr);
    // Qt reports a focus widget only for the active window, so the focus check needs the window
    // active first.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    filter->setFocus(Qt::TabFocusReason);
    QTest::keyClick(filter, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), list);

    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    // Without a picked category Return would have nothing to open, so the test stops here if the
    // arrows picked none.
    ASSERT_TRUE(button("editCategory")->isEnabled());
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    auto* edit = qobject_cast<CategoryEditSheet*>(topDialog());
    ASSERT_NE(edit, nullptr) << "Return opened the picked category";
    EXPECT_TRUE(edit->findChild<QLabel*>("sheetTitle")->text().startsWith("Edit "));
}
