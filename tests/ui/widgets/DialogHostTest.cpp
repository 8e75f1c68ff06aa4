/*
 * Tests dialogs shown as cards inside a window, and the alerts that open as message boxes. A
 * MovableSheet builds its view through a callback and puts it on the stack of the DialogHost
 * around its anchor widget; the last entry of that stack is the top card, the enabled one, while
 * the cards and content below are disabled. Closing, by flag, Escape or a dismissal from inside,
 * has to keep the stack, the sheet's flag and the keyboard focus in step. Without a host the sheet
 * falls back to an ordinary dialog.
 */
#include "support/ScratchSettings.h"
#include "widgets/Alerts.h"
#include "widgets/DialogMove.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// A sheet of a fixed size, like a small form.
QWidget* smallSheet(const QString& name = QStringLiteral("sheet"))
{
    auto* sheet = new QWidget;
    sheet->setObjectName(name);
    auto* column = new QVBoxLayout(sheet);
    column->addWidget(new QLabel(QStringLiteral("Rename Account")));
    auto* field = new QLineEdit;
    field->setObjectName(name + QStringLiteral("-field"));
    column->addWidget(field);
    // The size and centring tests count on these 240 by 120 pixels.
    sheet->setFixedSize(240, 120);
    return sheet;
}

// A sheet with a list, which grows as far as the window lets it.
QWidget* growingSheet()
{
    auto* sheet = new QWidget;
    auto* column = new QVBoxLayout(sheet);
    column->addWidget(new QListView);
    return sheet;
}

// Puts a host with one button as its content into a 600 by 400 window. The window has no layout,
// so tests set the host's geometry by hand to play a window of another size.
class DialogHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(600, 400);
        content = new QWidget;
        auto* column = new QVBoxLayout(content);
        button = new QPushButton(QStringLiteral("Register"));
        column->addWidget(button);
        host = new DialogHost(content, &window);
        host->setGeometry(0, 0, 600, 400);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Qt reports a focus widget only while one of its windows is active, and many tests here
        // read it.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Sends the key to where the keyboard is, as a real key press would go; the window gets it
    // when nothing has focus.
    void escape()
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
    }

    // Gives the card around the last stack entry, or null when no dialog is open.
    DialogFrame* topCard() const
    {
        return host->stack().isEmpty() ? nullptr : DialogHost::cardContaining(host->stack().constLast().view);
    }

    // Drags like a hand on the mouse: the pointer's place on the screen decides, even while
    // the widget under it moves along.
    static void drag(QWidget* widget, const QPoint& from, const QPoint& by)
    {
        // The goal is fixed on the screen before the press, and each later point is converted
        // anew. Once a card has followed the first half of a 100 pixel drag, its own coordinates
        // have shifted by 50, and points worked out beforehand would miss the goal.
        const QPoint start = widget->mapToGlobal(from);
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(widget, widget->mapFromGlobal(start + by / 2));
        QTest::mouseMove(widget, widget->mapFromGlobal(start + by));
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, widget->mapFromGlobal(start + by));
    }

    test::ScratchSettings settings;
    QWidget window;
    QWidget* content = nullptr;
    QPushButton* button = nullptr;
    DialogHost* host = nullptr;
};

TEST_F(DialogHostTest, PresentedCardDisablesTheContentBeneathOneBackdrop)
{
    EXPECT_TRUE(content->isEnabled());
    // This point near the lower left corner is clear of the centred card, which spans x from 180
    // to 420, so it shows the content and its backdrop only.
    const QColor plain = window.grab().toImage().pixelColor(20, 380);

    MovableSheet first(content, [] { return smallSheet("first"); });
    first.setPresented(true);
    ASSERT_EQ(host->stack().size(), 1);
    EXPECT_FALSE(content->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    QWidget* firstView = first.content();
    ASSERT_TRUE(firstView);
    EXPECT_TRUE(firstView->isVisible());
    EXPECT_TRUE(firstView->isEnabled());
    EXPECT_EQ(firstView->findChild<QLineEdit*>(), QApplication::focusWidget());
    const QColor dimmed = window.grab().toImage().pixelColor(20, 380);
    // The backdrop takes a quarter of the brightness: a red of 0.80 would come out near 0.60.
    EXPECT_NEAR(dimmed.redF(), plain.redF() * 0.75, 0.02);

    // A clicked backdrop does nothing; the content underneath gets no click.
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(
        &window, Qt::LeftButton, Qt::NoModifier, button->mapTo(&window, button->rect().center()));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(host->stack().size(), 1);

    // A nested dialog goes on top and disables the one below without dimming twice.
    MovableSheet second(firstView, [] { return smallSheet("second"); });
    second.setPresented(true);
    ASSERT_EQ(host->stack().size(), 2);
    EXPECT_FALSE(firstView->isEnabled());
    EXPECT_TRUE(second.content()->isEnabled());
    // A second backdrop would leave 0.75 × 0.75, about 0.56 of the plain colour, so the pixel must
    // be exactly the one seen with a single card.
    EXPECT_EQ(window.grab().toImage().pixelColor(20, 380), dimmed);

    second.setPresented(false);
    first.setPresented(false);
    EXPECT_TRUE(host->stack().isEmpty());
    EXPECT_TRUE(content->isEnabled());
    // Shows that the button and its counter do work once the cards are gone, which gives the
    // earlier count of 0 its meaning.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// A card covered by another and uncovered again gives the keyboard back to the control that had
// it, as a window does when the dialog over it closes.
TEST_F(DialogHostTest, AnUncoveredCardGetsTheKeyboardBackWhereItWas)
{
    MovableSheet first(content, [] {
        QWidget* sheet = smallSheet("first");
        auto* second = new QLineEdit;
        second->setObjectName(QStringLiteral("first-second"));
        sheet->layout()->addWidget(second);
        return sheet;
    });
    first.setPresented(true);
    auto* typed = first.content()->findChild<QLineEdit*>(QStringLiteral("first-second"));
    ASSERT_NE(typed, nullptr);
    // Moves off the field that gets the focus when the card opens. Otherwise a card that merely
    // focused its first field again would pass as well.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), typed);

    MovableSheet over(first.content(), [] { return smallSheet("over"); });
    over.setPresented(true);
    EXPECT_EQ(QApplication::focusWidget(), over.content()->findChild<QLineEdit*>());
    over.setPresented(false);
    EXPECT_EQ(QApplication::focusWidget(), typed);
    first.setPresented(false);
}

TEST_F(DialogHostTest, EscapeClosesOnlyTheTopCard)
{
    // Both sheets are anchored in the content, so their order on the stack comes from the order in
    // which they are presented.
    MovableSheet lower(content, [] { return smallSheet("lower"); });
    lower.setPresented(true);
    MovableSheet upper(content, [] { return smallSheet("upper"); });
    upper.setPresented(true);
    ASSERT_EQ(host->stack().size(), 2);

    escape();
    EXPECT_FALSE(upper.isPresented());
    EXPECT_TRUE(lower.isPresented());
    ASSERT_EQ(host->stack().size(), 1);
    EXPECT_TRUE(lower.content()->isEnabled());
    EXPECT_FALSE(content->isEnabled());

    escape();
    EXPECT_FALSE(lower.isPresented());
    EXPECT_TRUE(host->stack().isEmpty());
    EXPECT_TRUE(content->isEnabled());
}

TEST_F(DialogHostTest, CardsStayWithinTheLimitsOfTheArea)
{
    struct Case {
        QSize area;
        QSize limit;
    };
    // The limits are the area less 24 across and 120 down, but at least 200 by 160. So 600 by 400
    // gives 576 by 280, while 200 by 250 would give 176 by 130 and is raised to 200 by 160.
    const Case cases[] = {
        {{600, 400}, {576, 280}},
        {{200, 250}, {200, 160}},
        {{1000, 200}, {976, 160}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogHost::maximumCardSize(c.area), c.limit);
        host->setGeometry(QRect(QPoint(0, 0), c.area));
        // The list has no fixed size, so the card fills the limit and its size can be compared
        // directly.
        MovableSheet big(content, &growingSheet);
        big.setPresented(true);
        EXPECT_EQ(topCard()->size(), c.limit) << c.area.width() << "x" << c.area.height();
        big.setPresented(false);
    }

    // A form keeps its own size, with the strip above it, centred in the area.
    host->setGeometry(0, 0, 600, 400);
    MovableSheet form(content, [] { return smallSheet(); });
    form.setPresented(true);
    EXPECT_EQ(topCard()->size(), QSize(240, 120 + DialogFrame::stripHeight));
    EXPECT_EQ(topCard()->geometry().center(), QRect(0, 0, 600, 400).center());
}

// In a short window a card keeps its foot, where the buttons are: a form of a fixed height takes
// the room otherwise kept around cards, and a sheet given a size gives up height from its list.
// Before, both were cut at the card's usual limit and their buttons could not be reached.
TEST_F(DialogHostTest, AShortWindowKeepsTheButtonsOfATallSheetOnItsCard)
{
    // The stretch of 1 gives spare height to the body and keeps the button at the foot, the first
    // part lost if a card is cut short.
    const auto withButtonUnder = [](QWidget* body) {
        auto* sheet = new QWidget;
        auto* column = new QVBoxLayout(sheet);
        column->addWidget(body, 1);
        auto* ok = new QPushButton(QStringLiteral("OK"));
        ok->setObjectName(QStringLiteral("ok"));
        column->addWidget(ok);
        return sheet;
    };
    // Maps the button into the card's coordinates and asks for its whole rectangle, so a button
    // cut in half fails too.
    const auto buttonOnCard = [this] {
        DialogFrame* card = topCard();
        const auto* ok = card->findChild<QPushButton*>(QStringLiteral("ok"));
        return card->rect().contains(QRect(ok->mapTo(card, QPoint(0, 0)), ok->size()));
    };
    host->setGeometry(0, 0, 600, 400);

    // At 340 high the form is over the usual limit of 280 for this area, and being fixed it cannot
    // shrink; the card has to grow past the limit.
    MovableSheet form(content, [&] {
        auto* body = new QWidget;
        body->setMinimumHeight(250);
        QWidget* sheet = withButtonUnder(body);
        sheet->setFixedSize(400, 340);
        return sheet;
    });
    form.setPresented(true);
    EXPECT_EQ(topCard()->height(), 340 + DialogFrame::stripHeight);
    EXPECT_TRUE(buttonOnCard());
    form.setPresented(false);

    // The wanted 600 is too high here as well, but the list can give way, so this card stays at
    // the limit of 280 and keeps its width.
    MovableSheet listed(content, [&] {
        QWidget* sheet = withButtonUnder(new QListView);
        setSheetSize(sheet, {400, 600});
        return sheet;
    });
    listed.setPresented(true);
    EXPECT_EQ(topCard()->size(), QSize(400, DialogHost::maximumCardSize({600, 400}).height()));
    EXPECT_TRUE(buttonOnCard());
    listed.setPresented(false);

    // In a roomy area the same sheet gets its full wanted height, so the earlier squeeze must not
    // have stuck.
    host->setGeometry(0, 0, 900, 800);
    listed.setPresented(true);
    EXPECT_EQ(topCard()->size(), QSize(400, 600 + DialogFrame::stripHeight));
}

TEST_F(DialogHostTest, DraggingTheStripMovesTheCardAndItStays)
{
    MovableSheet form(content, [] { return smallSheet(); });
    form.setPresented(true);
    DialogFrame* card = topCard();
    // The card starts centred, so offset() is zero here and later counts the distance from the
    // centre.
    const QPoint start = card->pos();
    const QPoint grip(card->dragStrip()->width() / 2, DialogFrame::stripHeight / 2);

    drag(card->dragStrip(), grip, QPoint(100, 0));
    EXPECT_EQ(card->offset(), QPoint(100, 0));
    EXPECT_EQ(card->pos(), start + QPoint(100, 0));

    // A diagonal of one pixel each way is about 1.4 long, which counts as an unsteady click and
    // not as a drag.
    drag(card->dragStrip(), grip, QPoint(1, 1)); // shorter than two pixels
    EXPECT_EQ(card->pos(), start + QPoint(100, 0));

    drag(form.content(), QPoint(30, 30), QPoint(50, 50)); // not on the strip
    EXPECT_EQ(card->pos(), start + QPoint(100, 0));

    // Moved far off the window, it is not pulled back.
    drag(card->dragStrip(), grip, QPoint(-900, 0));
    // Offsets add up: 100 from the first drag less 900 gives -800.
    EXPECT_EQ(card->offset(), QPoint(-800, 0));

    // The window growing keeps the card where the user put it, relative to the centre.
    host->setGeometry(0, 0, 700, 400);
    // With the card 240 wide, the centred place is (700 - 240) / 2 = 230, and the offset takes it
    // to -570. The height of the area is unchanged, so y stays as it was.
    EXPECT_EQ(card->pos(), QPoint((700 - card->width()) / 2 - 800, start.y()));

    // Closed and presented again, the dialog starts centred.
    form.setPresented(false);
    form.setPresented(true);
    EXPECT_EQ(topCard()->offset(), QPoint(0, 0));
    EXPECT_EQ(topCard()->geometry().center(), QRect(0, 0, 700, 400).center());
}

TEST_F(DialogHostTest, ItemSheetRebuildsOnlyForAnotherItem)
{
    // Each build is noted here, which shows whether setting an item made a new view or kept the
    // old one.
    QStringList built;
    MovableSheet sheet(content, [&](const QVariant& item) {
        built << item.toString();
        return smallSheet(item.toString());
    });
    MovableSheet other(content, [] { return smallSheet("other"); });
    sheet.setItem(QStringLiteral("A"));
    other.setPresented(true);
    // Moves the other card off the centre, so that the offset of zero expected for B below cannot
    // come from a card that was simply never moved.
    drag(topCard()->dragStrip(), QPoint(20, 9), QPoint(30, 30));

    // Setting the same item again must neither rebuild the view nor raise it above the other card.
    sheet.setItem(QStringLiteral("A"));
    EXPECT_EQ(built, QStringList({"A"}));
    EXPECT_EQ(host->stack().constLast().view, other.content());

    // From A straight to B: B replaces A, on top and centred.
    sheet.setItem(QStringLiteral("B"));
    EXPECT_EQ(built, QStringList({"A", "B"}));
    ASSERT_EQ(host->stack().size(), 2);
    EXPECT_EQ(host->stack().constLast().view->objectName(), "B");
    EXPECT_EQ(topCard()->offset(), QPoint(0, 0));
    // The other dialog is still in the window but disabled, as B now lies over it.
    EXPECT_TRUE(other.content()->parentWidget() && !other.content()->isEnabled());

    escape();
    // Closing an item sheet clears its item to an invalid QVariant, the state that means nothing
    // is shown.
    EXPECT_FALSE(sheet.item().isValid());
    EXPECT_TRUE(other.isPresented());

    // Presenting with the same key twice leaves one entry for it.
    const QUuid key = QUuid::createUuid();
    host->present(key, smallSheet("x"), [] {});
    // The second view replaces the first under the shared key, so the top entry is "y".
    host->present(key, smallSheet("y"), [] {});
    EXPECT_EQ(std::count_if(host->stack().cbegin(), host->stack().cend(),
                  [&](const DialogHost::Entry& e) { return e.key == key; }),
        1);
    EXPECT_EQ(host->stack().constLast().view->objectName(), "y");
}

TEST_F(DialogHostTest, SheetLeavesWithItsPageAndComesBackWhileStillPresented)
{
    auto* page = new QWidget(content);
    content->layout()->addWidget(page);
    page->show();
    // The page owns the sheet. The QPointer turns null when the sheet is destroyed, which lets the
    // test see it go with the page.
    QPointer<MovableSheet> sheet = new MovableSheet(page, [] { return smallSheet(); });
    sheet->setPresented(true);
    ASSERT_EQ(host->stack().size(), 1);

    // Hiding the page takes the card away and frees the content, yet the sheet stays presented;
    // that flag is what brings the card back when the page is shown.
    page->hide();
    EXPECT_TRUE(host->stack().isEmpty());
    EXPECT_TRUE(sheet->isPresented());
    EXPECT_TRUE(content->isEnabled());

    page->show();
    ASSERT_EQ(host->stack().size(), 1);
    EXPECT_EQ(host->stack().constFirst().view, sheet->content());

    delete page; // the presenter goes away: so does its dialog
    EXPECT_FALSE(sheet);
    EXPECT_TRUE(host->stack().isEmpty());
}

TEST_F(DialogHostTest, DismissFromInsideClosesTheSheetAndClearsTheFlag)
{
    MovableSheet sheet(content, [] {
        auto* view = smallSheet();
        auto* done = new QPushButton(QStringLiteral("Done"), view);
        done->setObjectName("done");
        // The dismissal is given only the button; the dialog to close is found from the place of
        // that widget.
        QObject::connect(done, &QPushButton::clicked, done, [done] { dialogDismiss(done); });
        return view;
    });
    QList<bool> changes;
    QObject::connect(&sheet, &MovableSheet::presentedChanged, [&](bool shown) { changes << shown; });
    sheet.setPresented(true);
    QTest::mouseClick(sheet.content()->findChild<QPushButton*>("done"), Qt::LeftButton);
    EXPECT_FALSE(sheet.isPresented());
    EXPECT_TRUE(host->stack().isEmpty());
    // Exactly one change each way: a dismissal from inside must not be reported a second time when
    // the flag is cleared.
    EXPECT_EQ(changes, QList<bool>({true, false}));
    // This button sits in the content and in no card, so there is nothing to dismiss and the call
    // says so.
    EXPECT_FALSE(dialogDismiss(button));

    // The one-shot form deletes its handle once the sheet closes.
    QPointer<MovableSheet> once = movableSheet(content, [] { return smallSheet(); });
    ASSERT_EQ(host->stack().size(), 1);
    escape();
    // The handle is deleted through a posted event. No event loop runs here that would deliver it,
    // so it is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(once);
}

TEST_F(DialogHostTest, OutsideAHostTheSheetIsAnOrdinaryDialog)
{
    // A window without a host, so the sheet has to open as a window-modal QDialog under its
    // anchor.
    QWidget loose;
    loose.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&loose));
    MovableSheet sheet(&loose, [] { return smallSheet(); });
    sheet.setPresented(true);
    auto* dialog = loose.findChild<QDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    // dialogDismiss() serves cards in a host only; here it returns false and leaves the dialog
    // open.
    EXPECT_FALSE(dialogDismiss(sheet.content()));
    EXPECT_TRUE(sheet.isPresented());

    // Closing the dialog by its own means must still clear the sheet's flag.
    dialog->reject();
    EXPECT_FALSE(sheet.isPresented());
}

TEST_F(DialogHostTest, ConfirmationsOpenWithoutBlockingAndReportTheAnswer)
{
    // The counters run on through both confirmations, so each check also shows that the other
    // answer was not reported.
    int confirmed = 0;
    int cancelled = 0;
    confirmDestructive(
        button, "Delete “Checking”?", "Its 12 transactions go too. This cannot be undone.", "Delete",
        [&] { ++confirmed; }, [&] { ++cancelled; });
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), "Delete “Checking”?");

    EXPECT_EQ(box->informativeText(), "Its 12 transactions go too. This cannot be undone.");
    // Cancel is the default, so a hasty Return does not delete anything.
    EXPECT_EQ(box->defaultButton()->text(), "Cancel");
    // The destructive button is looked up by its role, as its label is the caller's own text.
    QAbstractButton* destroy = nullptr;
    for (QAbstractButton* b : box->buttons()) {
        if (box->buttonRole(b) == QMessageBox::DestructiveRole)
            destroy = b;
    }
    ASSERT_TRUE(destroy);
    EXPECT_EQ(destroy->text(), "Delete");
    QTest::mouseClick(destroy, Qt::LeftButton);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 0);

    confirmDestructive(
        button, "Delete?", "Gone.", "Delete", [&] { ++confirmed; }, [&] { ++cancelled; });
    // Clears away the box answered before; findChild() could otherwise return that one instead of
    // the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    box = window.findChild<QMessageBox*>();
    ASSERT_TRUE(box);
    // Rejecting, as Escape does, counts as the cancel answer.
    box->reject();
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 1);

    bool closed = false;
    showAlert(button, "The file could not be saved.", "The disk is full.", [&] { closed = true; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    box = window.findChild<QMessageBox*>();
    ASSERT_TRUE(box);
    box->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(closed);

    // A long title keeps the box wide enough for a title bar to show it whole.
    const QString title = QStringLiteral("Delete these 12 transactions and the transfers that go with them?");
    // Neither answer has a callback here, so the reject at the end must cope with empty ones.
    confirmDestructive(button, title, "Gone.", "Delete", {}, {});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    box = window.findChild<QMessageBox*>();
    ASSERT_TRUE(box);
    QFont bold = box->font();
    bold.setBold(true);
    // The 100 pixels on top of the bold text stand for the icon and buttons of the title bar.
    EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(title) + 100);
    box->reject();
}

TEST_F(DialogHostTest, AlertsShowTheirWholeTitle)
{
    // The frame draws the title in bold beside its icon and buttons; the box leaves room for
    // them, also after its message changes and it lays itself out again.
    window.show();
    showAlert(button, "Something went wrong", "That file has no transactions in it.");
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_TRUE(box);
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int needed = metrics.horizontalAdvance(box->windowTitle()) + 6 * metrics.height();
    // Lets pending layout work finish before the width is read.
    QApplication::processEvents();
    EXPECT_GE(box->width(), needed);
    // The much shorter message makes the box lay itself out afresh, which must not shrink it below
    // the width of its title.
    box->setInformativeText(QStringLiteral("No."));
    QApplication::processEvents();
    EXPECT_GE(box->width(), needed);
    box->button(QMessageBox::Ok)->click();
}

} // namespace
