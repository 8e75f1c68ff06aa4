/*
 * Types into the category field as a user would and checks the completion list, the text it
 * leaves, and which keys travel on to the surrounding widget. The field sits inside a host that
 * records the keys it receives, next to a neighbour widget that can take the focus away. Keys go
 * to the inner line edit, while the list is read through the field. Several tests wait after a
 * change of focus, because the list closes and the hint is judged only a moment later.
 */
#include "editor/CategoryField.h"
#include "editor/CompletionList.h"

#include "EditorTestSupport.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace vesmor;

namespace {

// Counts the keys that come out of the field to its host.
class KeyHost : public QWidget {
public:
    QList<int> keys;

protected:
    // Qt hands a key to the parent when the child ignores it, so what is recorded here is what the
    // field did not use. The base class is not called, which ends the key's way here.
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

class CategoryFieldTest : public test::EditorWidgetFixture {
protected:
    // The names let "gro" match in three ways: at the start of "Groceries", after the colon in
    // "Food:Groceries", and inside "Playground". The field is a child of the host so that unused
    // keys reach it.
    void SetUp() override
    {
        EditorWidgetFixture::SetUp();
        categories({"Food", "Food:Groceries", "Groceries", "Playground", "Travel"});
        host = place(new KeyHost);
        auto* row = new QVBoxLayout(host);
        field = new CategoryField(*store, CategoryField::Options {}, host);
        row->addWidget(field);
        showWindow();
        edit = field->lineEdit();
    }

    // Names still held by a closed list do not count, so an empty result covers both a closed list
    // and one without matches.
    QStringList listed() const
    {
        return field->completionList()->isVisible() ? field->completionList()->names() : QStringList();
    }

    KeyHost* host = nullptr;
    CategoryField* field = nullptr;
    QLineEdit* edit = nullptr;
};

} // namespace

TEST_F(CategoryFieldTest, DownOpensTheListAndTypingNarrowsItBestFirst)
{
    focus(edit);
    EXPECT_TRUE(listed().isEmpty()) << "focus alone opens nothing";
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(listed(), (QStringList {"Food", "Food:Groceries", "Groceries", "Playground", "Travel"}));
    QTest::keyClick(edit, Qt::Key_Down);
    // The first Down only opened the list, on row 0; the second moves to row 1.
    EXPECT_EQ(field->completionList()->highlight(), 1);

    QTest::keyClicks(edit, "gro");
    // Best match first: the start of the whole name, then the start of a part after a colon, then
    // the middle of a word.
    EXPECT_EQ(listed(), (QStringList {"Groceries", "Food:Groceries", "Playground"}));
    EXPECT_EQ(field->completionList()->highlight(), 0) << "typing goes back to the first row";

    edit->clear();
    QTest::keyClicks(edit, "food");
    // A complete name ends the search, whatever its case, even though "Food:Groceries" contains it
    // too.
    EXPECT_TRUE(listed().isEmpty()) << "food already names Food";
}

// "gro" gives three rows, 0 to 2. Five presses each way would run past both ends, so they show
// that the highlight stops there without wrapping, and that Up on row 0 is still not passed to the
// host.
TEST_F(CategoryFieldTest, ArrowsStayWithinTheListAndUpPassesWhenItIsClosed)
{
    focus(edit);
    QTest::keyClicks(edit, "gro");
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(field->completionList()->highlight(), 2);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(field->completionList()->highlight(), 0);
    EXPECT_TRUE(host->keys.isEmpty());

    edit->setText("Travel"); // names an entry: an empty list
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(host->keys, QList<int> {Qt::Key_Up}) << "with no list, Up belongs to the host";
}

// Return has two meanings, told apart by whether the list is open, so it is pressed twice.
TEST_F(CategoryFieldTest, ReturnTakesTheHighlightedNameAndOnlyThenStaysInTheField)
{
    QSignalSpy edited(field, &CategoryField::textEdited);
    focus(edit);
    QTest::keyClicks(edit, "gro");
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(field->text(), "Food:Groceries");
    // Taking a name is reported like typing, with the whole name and not the "gro" that was typed.
    EXPECT_EQ(edited.last().constFirst().toString(), "Food:Groceries");
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(host->keys.isEmpty()) << "the Return that took a name does not save";

    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(host->keys, QList<int> {Qt::Key_Return});
}

// Tab takes the highlighted row before the focus moves on; Shift+Tab must leave the typed text
// alone, although "Travel" is on offer for "tra".
TEST_F(CategoryFieldTest, TabTakesTheNameAndMovesOnShiftTabOnlyMovesBack)
{
    focus(edit);
    QTest::keyClicks(edit, "pla");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(field->text(), "Playground");
    EXPECT_EQ(QApplication::focusWidget(), field->menuButton()) << "on to the menu beside the field";

    focus(edit);
    edit->clear();
    QTest::keyClicks(edit, "tra");
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(field->text(), "tra");
    EXPECT_FALSE(edit->hasFocus());
}

TEST_F(CategoryFieldTest, AClickTakesARowAndTheListClosesAQuarterSecondAfterLeaving)
{
    focus(edit);
    QTest::keyClicks(edit, "gro");
    CompletionList* list = field->completionList();
    ASSERT_TRUE(list->isVisible());
    QTest::mouseClick(list, Qt::LeftButton, {}, list->rowRect(2).center());
    EXPECT_EQ(field->text(), "Playground");
    EXPECT_TRUE(edit->hasFocus()) << "the list never takes the focus";

    // QLineEdit does not report setText() as an edit, so the "r" typed after it is what opens the
    // list again.
    edit->setText("g");
    QTest::keyClicks(edit, "r");
    ASSERT_TRUE(list->isVisible());
    neighbour->setFocus();
    // The list is checked 100 ms after the focus left and again after 250 more. The total of 350
    // ms is past the quarter second it stays open.
    test::settle(100);
    EXPECT_TRUE(list->isVisible()) << "still open for a click that is on its way";
    test::settle(250);
    EXPECT_FALSE(list->isVisible());
}

// The hint is for a name that would be new. "groceries" exists in another case, "[Savings]" has
// the bracketed form of a transfer, and an empty field names nothing.
TEST_F(CategoryFieldTest, NewCategoryHintOnceTheFieldIsLeft)
{
    const struct {
        const char* typed;
        bool hinted;
    } cases[] = {{"Gifts", true}, {"groceries", false}, {"[Savings]", false}, {"", false}};
    for (const auto& c : cases) {
        focus(edit);
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        EXPECT_FALSE(field->newHint()->isVisible()) << "never while typing: " << c.typed;
        neighbour->setFocus();
        // Waits longer than the quarter second for which the list may stay open after the focus
        // has gone.
        test::settle(300);
        EXPECT_EQ(field->newHint()->isVisible(), c.hinted) << c.typed;
    }
}

// Flattens the menu into titles, then triggers two of its entries.
TEST_F(CategoryFieldTest, MenuOffersRecentAndAllCategoriesAndTheManager)
{
    // One transaction on "Travel" makes it the only recent category, so it appears twice in the
    // menu.
    makeTxn(makeAccount("Checking"), "2024-05-01", -100, "Shop", "Travel");
    store->reload();
    QMenu* menu = field->buildMenu();
    QStringList titles;
    // Section headings are separators that have a text; just the bare separator is written as a
    // dash.
    for (QAction* action : menu->actions())
        titles << (action->isSeparator() && action->text().isEmpty() ? "—" : action->text());
    EXPECT_EQ(titles,
        (QStringList {"Recently Used Categories", "Travel", "All Categories", "Food", "Food:Groceries",
            "Groceries", "Playground", "Travel", "—", "Manage Categories…"}));

    // Entries 0 to 2 are a heading, the recent "Travel" and the second heading, so entry 3 is
    // "Food" in the full list.
    menu->actions().at(3)->trigger();
    EXPECT_EQ(field->text(), "Food");
    menu = field->buildMenu();
    menu->actions().last()->trigger();
    // The last entry asks the store to show the manager and leaves the field's text alone.
    EXPECT_TRUE(store->showCategoryManager());
    EXPECT_EQ(field->text(), "Food");
}

// Turns the same field into a payee cell by its options: the suggestions come from the given
// function and not from the categories, and no menu button is created.
TEST_F(CategoryFieldTest, PayeeCellCompletesFromPayeesWithoutMenuOrHint)
{
    const qint64 checking = makeAccount("Checking");
    makeTxn(checking, "2024-05-01", -100, "Grocer Bros");
    makeTxn(checking, "2024-05-02", -100, "Gas & Go");
    store->reload();
    CategoryField::Options options;
    options.prompt = "Payee";
    options.allowTransfers = true;
    options.suggestions = [this] { return store->payeeNames(); };
    options.showsMenu = false;
    options.showsNewHint = false;
    auto* payee = new CategoryField(*store, options, host);
    host->layout()->addWidget(payee);
    EXPECT_EQ(payee->menuButton(), nullptr);
    EXPECT_EQ(payee->lineEdit()->accessibleName(), "Payee");
    focus(payee->lineEdit());
    QTest::keyClicks(payee->lineEdit(), "g");
    EXPECT_EQ(payee->matches(), (QStringList {"Gas & Go", "Grocer Bros"}));
    // No payee has this name, so the hint would have a reason to appear if it were not switched
    // off.
    payee->lineEdit()->setText("Nobody");
    neighbour->setFocus();
    test::settle(300);
    EXPECT_FALSE(payee->newHint()->isVisible());
}

// Transfers are written in brackets and come after all categories. The fixture's own field has
// default options and still ends with "Travel", although the account exists for it as well.
TEST_F(CategoryFieldTest, TransfersOfferedAfterTheCategoriesWhenAllowed)
{
    makeAccount("Savings");
    CategoryField::Options options;
    options.allowTransfers = true;
    CategoryField transfers(*store, options);
    EXPECT_EQ(transfers.pool().last(), "[Savings]");
    EXPECT_EQ(field->pool().last(), "Travel");
}
