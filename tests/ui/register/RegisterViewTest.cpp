#include "RegisterFixture.h"

#include "editor/CalcField.h"
#include "editor/CategoryField.h"
#include "editor/InlineEditor.h"
#include "prefs/AppSettings.h"
#include "register/RegisterFilterBar.h"
#include "register/RegisterFooter.h"
#include "register/RegisterHeader.h"
#include "support/DiskFlushes.h"
#include "themes/ChromeSignals.h"
#include "widgets/BarButton.h"
#include "widgets/DateFilterMenu.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <functional>
#include <numeric>

using namespace vesmor;

namespace {

class RegisterViewTest : public test::RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        checking = makeAccount("Checking");
    }

    // Twelve rows of one account, one a day from April 1st, summing to -1234.50.
    QList<qint64> twelveRows()
    {
        QList<qint64> ids;
        for (int day = 1; day <= 12; ++day) {
            const qint64 cents = day == 12 ? -123450 + 11 * 2000 : -2000;
            ids << add({.account = checking,
                .date = QStringLiteral("2025-04-%1").arg(day, 2, 10, QLatin1Char('0')),
                .cents = cents,
                .payee = QStringLiteral("Payee %1").arg(QChar('A' + (day * 5) % 12))});
        }
        return ids;
    }

    // More rows than the first step of a load reads, a cent each, several to a day, in a register
    // shown for the first time: it loads without the pause, and its first step shows the newest
    // rows, without balances or a count until the rest is read.
    void showTheTopOfALongList()
    {
        sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)\n"
                           "INSERT INTO transactions(account_id, date, payee, amount_cents)\n"
                           "SELECT %1, date('2020-01-01', '+' || (i / 3) || ' days'), 'Payee', 1 FROM n")
                .arg(checking));
        store->reload();
        view = std::make_unique<RegisterView>(*store, checking);
        view->resize(1200, 700);
        countBefore = view->countText();
        view->show();
        for (int turn = 0; turn < 500 && shown().isEmpty(); ++turn)
            QCoreApplication::processEvents();
        ASSERT_FALSE(shown().isEmpty());
        ASSERT_EQ(view->loadCount(), 0);
    }

    void chooseType(TxnTypeFilter type)
    {
        QComboBox* picker = view->filterBar()->typePicker();
        picker->setCurrentIndex(picker->findData(int(type)));
        Q_EMIT picker->activated(picker->currentIndex());
        settle();
    }

    qint64 checking = 0;
    QString countBefore;
};

TEST_F(RegisterViewTest, RowsArriveNewestFirstWithRunningBalances)
{
    const QList<qint64> ids = twelveRows();
    open(checking);
    QList<qint64> newestFirst = ids;
    std::reverse(newestFirst.begin(), newestFirst.end());
    EXPECT_EQ(shown(), newestFirst);
    EXPECT_TRUE(view->showBalance());
    EXPECT_EQ(model().index(0, model().sectionOf(RegisterColumn::balance)).data().toString(), "-1,234.50");
    EXPECT_EQ(model().index(11, model().sectionOf(RegisterColumn::payment)).data().toString(), "20.00");
    EXPECT_EQ(view->countText(), "12 items (-1,234.50)");
}

// Turns the events until `done` holds, at most 500 times.
static bool turnUntil(const std::function<bool()>& done)
{
    for (int turn = 0; turn < 500 && !done(); ++turn)
        QCoreApplication::processEvents();
    return done();
}

TEST_F(RegisterViewTest, ALongListShowsItsTopFirstAndItsBalancesOnceWhole)
{
    ASSERT_NO_FATAL_FAILURE(showTheTopOfALongList());
    const int balance = model().sectionOf(RegisterColumn::balance);
    EXPECT_LT(shown().size(), 3000);
    EXPECT_EQ(model().index(0, balance).data().toString(), "");
    EXPECT_EQ(view->countText(), countBefore);
    EXPECT_EQ(view->filterBar()->countLabel()->text(), "");

    // A change while the rest is read: the load that follows shows it, with every balance.
    const qint64 newest = add({.account = checking, .date = "2025-04-01", .cents = 500});
    store->reload();
    waitForLoad();
    ASSERT_TRUE(turnUntil([&] { return view->loadCount() >= 1; }));
    EXPECT_EQ(shown().size(), 3001);
    EXPECT_EQ(shown().first(), newest);
    EXPECT_EQ(model().index(0, balance).data().toString(), "35.00");
    EXPECT_EQ(model().index(3000, balance).data().toString(), "0.01");
    EXPECT_EQ(view->countText(), "3001 items (35.00)");
    EXPECT_EQ(view->filterBar()->countLabel()->text(), "3001 items (35.00)");
}

TEST_F(RegisterViewTest, SelectAllWhileAListIsReadSelectsTheWholeList)
{
    ASSERT_NO_FATAL_FAILURE(showTheTopOfALongList());
    view->selectAll();
    EXPECT_EQ(view->loadCount(), 1);
    EXPECT_EQ(view->selection().selected().size(), 3000);
}

TEST_F(RegisterViewTest, ChangesWithinThePauseLoadOnceAndAnyCommittedChangeReloads)
{
    twelveRows();
    open(checking);
    const int before = view->loadCount();
    chooseType(TxnTypeFilter::deposits);
    // Events run but no wall time is spent: a slow (sanitizer) build could otherwise outlast the
    // pause between the two choices.
    QCoreApplication::processEvents();
    chooseType(TxnTypeFilter::payments);
    EXPECT_EQ(view->loadCount(), before);
    waitForLoad();
    EXPECT_EQ(view->loadCount(), before + 1);
    EXPECT_EQ(shown().size(), 12);

    add({.account = checking, .date = "2025-04-14", .cents = -1});
    store->bumpRevision();
    waitForLoad();
    EXPECT_EQ(shown().size(), 13);
}

// A selection lengthens the count; at any width where the pickers stand on one line without it,
// they still do with it, so the list does not jump down at a click.
TEST_F(RegisterViewTest, ASelectionNeverPushesThePickersOntoASecondLine)
{
    const qint64 big
        = add({.account = checking, .date = "2025-04-10", .cents = -123456789, .payee = "Builder"});
    // The whole list adds up to little: only the selection's total is long.
    add({.account = checking, .date = "2025-04-11", .cents = 123456789, .payee = "Refund"});
    open(checking);
    RegisterFilterBar* bar = view->filterBar();
    for (int width = 560; width <= 1000; width += 20) {
        view->resize(width, 700);
        view->selectRows({});
        settle();
        const int unselected = bar->height();
        click(big);
        EXPECT_EQ(bar->height(), unselected) << width;
        EXPECT_TRUE(bar->countLabel()->text() == view->countText()
            || bar->countLabel()->toolTip() == view->countText())
            << width;
    }
}

TEST_F(RegisterViewTest, TheCountFollowsTheSelection)
{
    const QList<qint64> ids = twelveRows();
    open(checking);
    click(ids.at(0));
    EXPECT_EQ(view->countText(), "12 items (1 selected -20.00)");
    click(ids.at(1), Qt::ControlModifier);
    click(ids.at(2), Qt::ControlModifier);
    EXPECT_EQ(view->countText(), "12 items (3 selected -60.00)");
    EXPECT_EQ(view->filterBar()->countLabel()->text(), "12 items (3 selected -60.00)");
    EXPECT_TRUE(view->footer()->selectionTotal()->isVisibleTo(view.get()));
}

TEST_F(RegisterViewTest, ACurrentRowTheFiltersHideCountsAsNone)
{
    add({.account = checking, .date = "2025-04-01", .cents = 500});
    const qint64 payment = add({.account = checking, .date = "2025-04-02", .cents = -300});
    open(checking);
    click(payment);
    ASSERT_TRUE(view->selectedTxn());
    chooseType(TxnTypeFilter::deposits);
    waitForLoad();
    EXPECT_EQ(view->selection().current(), payment);
    EXPECT_FALSE(view->selectedTxn());
    EXPECT_EQ(view->countText(), "1 item (5.00)");
    EXPECT_FALSE(view->footer()->remove()->isEnabled());
    EXPECT_FALSE(view->footer()->edit()->isEnabled());
}

TEST_F(RegisterViewTest, HeaderTitlesSortAndReverse)
{
    const qint64 b = add({.account = checking, .date = "2025-04-01", .cents = -100, .payee = "beta"});
    const qint64 a = add({.account = checking, .date = "2025-04-02", .cents = 900, .payee = "Alpha"});
    const qint64 c = add({.account = checking, .date = "2025-04-03", .cents = -5000, .payee = "charlie"});
    open(checking);
    QHeaderView* header = table().horizontalHeader();
    const auto clickTitle = [&](RegisterColumn column) {
        const int section = model().sectionOf(column);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 20, header->height() / 2));
        settle();
    };
    clickTitle(RegisterColumn::payee);
    EXPECT_EQ(shown(), (QList<qint64> {a, b, c}));
    clickTitle(RegisterColumn::payee);
    EXPECT_EQ(shown(), (QList<qint64> {c, b, a}));
    clickTitle(RegisterColumn::deposit);
    EXPECT_EQ(view->sortKey(), RegisterSort::amount);
    EXPECT_EQ(shown(), (QList<qint64> {a, b, c}));
    clickTitle(RegisterColumn::payment);
    EXPECT_EQ(shown(), (QList<qint64> {c, b, a}));
    clickTitle(RegisterColumn::clr); // not a sort title
    EXPECT_EQ(view->sortKey(), RegisterSort::amount);
    clickTitle(RegisterColumn::date);
    EXPECT_EQ(shown(), (QList<qint64> {c, a, b}));
    EXPECT_FALSE(view->ascending());
}

TEST_F(RegisterViewTest, TheFilterBarShowsTheScopeOnlyForAllAccountsAndClearsWhatIsSet)
{
    open(checking);
    EXPECT_EQ(view->filterBar()->scopePicker(), nullptr);
    EXPECT_FALSE(view->filterBar()->clearButton()->isVisibleTo(view.get()));
    chooseType(TxnTypeFilter::transfers);
    EXPECT_TRUE(view->filterBar()->clearButton()->isVisibleTo(view.get()));
    view->filterBar()->clearButton()->click();
    settle();
    EXPECT_EQ(view->filters().type, TxnTypeFilter::any);
    EXPECT_FALSE(view->filterBar()->clearButton()->isVisibleTo(view.get()));

    view.reset();
    open(std::nullopt);
    QComboBox* scope = view->filterBar()->scopePicker();
    ASSERT_TRUE(scope);
    scope->setCurrentIndex(scope->findData(int(ScopeChoice::all)));
    Q_EMIT scope->activated(scope->currentIndex());
    settle();
    EXPECT_TRUE(view->filterBar()->clearButton()->isVisibleTo(view.get()));
    view->filterBar()->clearButton()->click();
    EXPECT_EQ(view->filters().scope, ScopeChoice::banking);
}

TEST_F(RegisterViewTest, TheCustomRangeShowsTwoDatesAndKeepsThemWhenCleared)
{
    const qint64 march = add({.account = checking, .date = "2025-03-10", .cents = -1});
    add({.account = checking, .date = "2025-04-10", .cents = -1});
    open(checking);
    DateFilterMenu* menu = view->filterBar()->dateMenu();
    EXPECT_FALSE(menu->fromField()->isVisibleTo(view.get()));
    QComboBox* picker = menu->picker();
    picker->setCurrentIndex(picker->findData(int(DateOption::custom)));
    Q_EMIT picker->activated(picker->currentIndex());
    EXPECT_TRUE(menu->fromField()->isVisibleTo(view.get()));
    menu->fromField()->setDate(QDate(2025, 3, 31));
    menu->toField()->setDate(QDate(2025, 3, 1));
    waitForLoad();
    EXPECT_EQ(shown(), QList<qint64> {march});
    view->filterBar()->clearButton()->click();
    EXPECT_EQ(view->filters().customFrom, QDate(2025, 3, 31));
    EXPECT_FALSE(menu->fromField()->isVisibleTo(view.get()));
}

TEST_F(RegisterViewTest, ArrowKeysMoveTheSelectionAndShiftExtendsIt)
{
    const QList<qint64> ids = twelveRows();
    open(checking);
    table().setFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(view->selection().current(), ids.last());
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(view->selection().selected().size(), 3);
    key(Qt::Key_Up);
    EXPECT_EQ(view->selection().current(), ids.at(10));
    EXPECT_EQ(view->selection().selected().size(), 1);
    // End and Home select the last and the first row, Shift extends to them.
    key(Qt::Key_End);
    EXPECT_EQ(view->selection().current(), ids.first());
    EXPECT_EQ(view->selection().selected().size(), 1);
    key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(view->selection().current(), ids.last());
    EXPECT_EQ(view->selection().selected().size(), 12);
    key(Qt::Key_End);
    key(Qt::Key_Home);
    EXPECT_EQ(view->selection().current(), ids.last());
    EXPECT_EQ(view->selection().selected().size(), 1);
}

TEST_F(RegisterViewTest, FooterButtonsFollowTheSelection)
{
    const QList<qint64> ids = twelveRows();
    open(checking);
    RegisterFooter* footer = view->footer();
    const bool editing = view->canEdit();
    EXPECT_FALSE(footer->edit()->isEnabled());
    EXPECT_FALSE(footer->split()->isEnabled());
    EXPECT_FALSE(footer->remove()->isEnabled());
    EXPECT_EQ(footer->newTransaction()->isEnabled(), editing);
    EXPECT_TRUE(footer->print()->isEnabled());
    EXPECT_FALSE(footer->reconcile()->isEnabled()); // no reconcile action given
    click(ids.at(3));
    EXPECT_EQ(footer->edit()->isEnabled(), editing);
    EXPECT_EQ(footer->split()->isEnabled(), editing);
    EXPECT_TRUE(footer->remove()->isEnabled());
    click(ids.at(4), Qt::ShiftModifier);
    EXPECT_TRUE(footer->edit()->isEnabled()); // several rows: the mass edit
    EXPECT_FALSE(footer->split()->isEnabled());
    view->setOnReconcile([] {});
    EXPECT_TRUE(footer->reconcile()->isEnabled());
}

TEST_F(RegisterViewTest, AmountTitlesAndColumnsFollowTheRegister)
{
    const qint64 visa = makeAccount("Visa", "creditCard");
    open(visa);
    EXPECT_EQ(model().amountTitles(), (AmountTitles {"Charge", "Payment"}));
    EXPECT_EQ(model().sectionOf(RegisterColumn::account), -1);
    EXPECT_GE(model().sectionOf(RegisterColumn::balance), 0);
    view.reset();
    open(std::nullopt);
    EXPECT_EQ(model().amountTitles(), (AmountTitles {"Payment", "Deposit"}));
    EXPECT_EQ(model().columns().last(), RegisterColumn::account);
    EXPECT_EQ(model().sectionOf(RegisterColumn::balance), -1);
}

TEST_F(RegisterViewTest, ADraggedColumnWidthIsKeptForTheAccount)
{
    open(checking);
    const int section = model().sectionOf(RegisterColumn::payee);
    table().horizontalHeader()->resizeSection(section, 300);
    const QVariantMap stored
        = AppSettings::value(QStringLiteral("columns.register.%1").arg(checking)).toMap();
    EXPECT_EQ(stored.value("payee").toDouble(), 300 - 8);
    table().horizontalHeader()->resizeSection(section, 5);
    EXPECT_EQ(ColumnLayout::registerLayout(checking).w("payee"), 30);
    EXPECT_EQ(table().horizontalHeader()->sectionSize(section), 38);
}

TEST_F(RegisterViewTest, TheMemoColumnTakesTheRestOfAWideWindowAndNarrowWindowsScroll)
{
    open(checking);
    QHeaderView* header = table().horizontalHeader();
    const int memo = model().sectionOf(RegisterColumn::memo);
    view->resize(2400, 600);
    settle();
    EXPECT_GE(header->length(), table().viewport()->width());
    EXPECT_GT(header->sectionSize(memo), 208);
    view->resize(1100, 600);
    settle();
    // The memo gives up its width first, down to a few words; it is the last column here and
    // keeps the room after the last cell.
    EXPECT_GE(header->sectionSize(memo), 60 + 10);
    EXPECT_LT(header->sectionSize(memo), 208);
    // Narrower, the columns whose texts show elsewhere are given up rather than scroll sideways.
    view->resize(800, 600);
    settle();
    EXPECT_TRUE(header->isSectionHidden(model().sectionOf(RegisterColumn::transfer)));
    EXPECT_EQ(table().horizontalScrollBar()->maximum(), 0);
}

// Payment, Clr, Deposit and Balance stay in view without scrolling sideways, in a narrow and a
// wide window, in one account's register and in All Transactions; the editor lines up with the
// narrowed columns, and a closed editor leaves the list at its start.
TEST_F(RegisterViewTest, TheMoneyColumnsStayInViewAtNarrowAndWideWindows)
{
    add({.account = checking, .date = "2025-04-01", .cents = 123456, .payee = "Opening Balance"});
    for (const std::optional<qint64>& account : {std::optional<qint64>(checking), std::optional<qint64>()}) {
        // 620: the pane beside the sidebar in the first window on a 1024 × 700 screen.
        for (const int width : {620, 684, 1100}) {
            view.reset();
            open(account);
            view->resize(width, 600);
            settle();
            const std::string where = (account ? "one account, " : "all accounts, ") + std::to_string(width);
            QHeaderView* header = table().horizontalHeader();
            for (const RegisterColumn column : {RegisterColumn::payment, RegisterColumn::clr,
                     RegisterColumn::deposit, RegisterColumn::balance}) {
                const int section = model().sectionOf(column);
                // A running balance given up on a narrow pane is not drawn at all.
                if (section < 0 || (column == RegisterColumn::balance && header->isSectionHidden(section)))
                    continue;
                EXPECT_LE(header->sectionViewportPosition(section) + header->sectionSize(section),
                    table().viewport()->width())
                    << where << ", column " << int(column);
            }
            EXPECT_EQ(table().horizontalScrollBar()->value(), 0) << where;
            const int deposit = model().sectionOf(RegisterColumn::deposit);
            EXPECT_EQ(model().index(0, deposit).data().toString(), "1,234.56") << "the opening deposit shows";
            if (!account)
                continue;

            ASSERT_TRUE(view->newTransaction());
            settle();
            InlineEditor* editor = view->editor();
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->payeeField()->width(), table().shownWidth("payee")) << where;
            EXPECT_EQ(editor->depositField()->width(), table().shownWidth("deposit")) << where;
            table().horizontalScrollBar()->setValue(table().horizontalScrollBar()->maximum());
            QTest::keyClick(editor->memoField(), Qt::Key_Escape);
            settle();
            EXPECT_FALSE(view->editor());
            EXPECT_EQ(table().horizontalScrollBar()->value(), 0) << where << ": back at the start";
        }
    }
}

// Columns given up on a narrow window are the window's doing, not the user's: they come back at
// their own widths once there is room, and nothing of the narrow fit is kept as the user's choice,
// also after the editor opened over the narrow list.
TEST_F(RegisterViewTest, ColumnsGivenUpOnANarrowWindowComeBackWholeOnAWideOne)
{
    twelveRows();
    open(checking);
    const double balanceBefore = table().columnLayout().w(QStringLiteral("balance"));
    for (const int width : {560, 1600}) {
        view->resize(width, 700);
        settle();
        // The editor sizes its fields by the columns shown.
        ASSERT_TRUE(view->newTransaction());
        settle();
        view->editor()->cancel();
        settle();
    }
    const int balance = model().sectionOf(RegisterColumn::balance);
    ASSERT_FALSE(table().horizontalHeader()->isSectionHidden(balance));
    EXPECT_GE(table().horizontalHeader()->sectionSize(balance), int(balanceBefore));
    EXPECT_FALSE(AppSettings::value(table().columnLayout().storageKey).isValid())
        << "a width was kept as chosen";
}

TEST(RegisterColumnsFitTest, MemoAndPayeeGiveUpFirstAndTheMoneyStaysInView)
{
    using C = RegisterColumn;
    const QList<C> columns = RegisterColumns::shown(true, false);
    QList<int> natural;
    for (const C column : columns)
        natural << (column == C::icon
                ? RegisterColumns::iconWidth
                : int(ColumnLayout::registerDefaults().value(RegisterColumns::key(column))));
    const int total = std::accumulate(natural.cbegin(), natural.cend(), 0);
    const int money = RegisterColumns::lastMoneyColumn(columns);
    ASSERT_EQ(columns.at(money), C::balance);
    const RegisterColumns::FigureWidths least {70, 34, 72, 110};
    const auto width = [&](const QList<int>& widths, C column) { return widths.at(columns.indexOf(column)); };
    const auto upTo = [](const QList<int>& widths, int end) {
        return std::accumulate(widths.cbegin(), widths.cbegin() + end + 1, 0);
    };

    EXPECT_EQ(RegisterColumns::fitted(columns, natural, total + 50, total, least), natural) << "room enough";

    // A little short: Memo, Transfer and Tags narrow; the names keep their widths.
    QList<int> fit = RegisterColumns::fitted(columns, natural, total - 100, total, least);
    EXPECT_EQ(std::accumulate(fit.cbegin(), fit.cend(), 0), total - 100);
    EXPECT_LT(width(fit, C::memo), 200);
    EXPECT_EQ(width(fit, C::payee), 220);
    EXPECT_EQ(width(fit, C::category), 200) << "Memo, Transfer and Tags first";

    // The first window on a small screen: Transfer, Tags and Memo are given up (each freeing its
    // spacing), and the names keep about 16 letters beside the whole money.
    const int roomToMoney = 600;
    fit = RegisterColumns::fitted(columns, natural, 560, roomToMoney, least);
    for (const C column : {C::transfer, C::tags, C::memo})
        EXPECT_EQ(width(fit, column), 0) << int(column);
    EXPECT_LE(upTo(fit, money), roomToMoney + 2 * RegisterColumns::spacing)
        << "the money ends within the window";
    for (const C column : {C::payee, C::category})
        EXPECT_GE(width(fit, column), least.text) << int(column);
    for (const C column : {C::payment, C::deposit, C::balance})
        EXPECT_GE(width(fit, column), least.money);
    EXPECT_GE(width(fit, C::date), least.date);
    EXPECT_EQ(width(fit, C::clr), 36);

    // Only a little short of the whole row: the one that says least goes, the rest stay.
    fit = RegisterColumns::fitted(columns, natural, total - 400, total, least);
    EXPECT_EQ(width(fit, C::transfer), 0);
    EXPECT_GT(width(fit, C::tags), 0);
    EXPECT_GT(width(fit, C::memo), 0);

    // Narrower, the check number and the cleared mark go before the names are cut below a
    // readable width, and the running balance stays.
    fit = RegisterColumns::fitted(columns, natural, 500, 540, least);
    for (const C column : {C::check, C::clr})
        EXPECT_EQ(width(fit, column), 0) << int(column);
    EXPECT_GE(width(fit, C::balance), least.money);
    EXPECT_LE(upTo(fit, money), 540 + 5 * RegisterColumns::spacing);
    for (const C column : {C::payee, C::category})
        EXPECT_GE(width(fit, column), least.text) << int(column);

    // Narrower, the names give up their last letters to keep the running balance in view.
    fit = RegisterColumns::fitted(columns, natural, 430, 470, least);
    for (const C column : {C::check, C::clr})
        EXPECT_EQ(width(fit, column), 0) << int(column);
    EXPECT_GE(width(fit, C::balance), least.money);
    EXPECT_LE(upTo(fit, money), 470 + 4 * RegisterColumns::spacing);
    for (const C column : {C::payee, C::category}) {
        EXPECT_LT(width(fit, column), least.text) << int(column);
        EXPECT_GE(width(fit, column), least.text * 3 / 4 - 6) << int(column);
    }

    // Narrower, the running balance goes last, and the names get their readable width back.
    fit = RegisterColumns::fitted(columns, natural, 400, 440, least);
    for (const C column : {C::check, C::clr, C::balance})
        EXPECT_EQ(width(fit, column), 0) << int(column);
    EXPECT_LE(upTo(fit, money), 440 + 6 * RegisterColumns::spacing);
    for (const C column : {C::payee, C::category})
        EXPECT_GE(width(fit, column), least.text) << int(column);

    // Narrower still, the names give up more before the money does.
    fit = RegisterColumns::fitted(columns, natural, 340, 380, least);
    EXPECT_LE(upTo(fit, money), 380 + 5 * RegisterColumns::spacing);
    EXPECT_LT(width(fit, C::payee), least.text);
    for (const C column : {C::payment, C::deposit})
        EXPECT_GE(width(fit, column), least.money);
}

TEST(RegisterColumnsFitTest, AllTransactionsGivesUpCheckAndClrBeforeItsNamesGoUnreadable)
{
    using C = RegisterColumn;
    const QList<C> columns = RegisterColumns::shown(false, true);
    QList<int> natural;
    for (const C column : columns)
        natural << (column == C::icon
                ? RegisterColumns::iconWidth
                : int(ColumnLayout::registerDefaults().value(RegisterColumns::key(column))));
    // The editor's fields take 9 beside the 110 of a readable name.
    const RegisterColumns::FigureWidths least {70, 34, 72, 110, 9};
    const auto width = [&](const QList<int>& widths, C column) { return widths.at(columns.indexOf(column)); };

    // Room for the names, the date and the money, and a little for the account.
    const QList<int> fit = RegisterColumns::fitted(columns, natural, 530, 470, least);
    for (const C column : {C::tags, C::transfer, C::memo, C::check, C::clr})
        EXPECT_EQ(width(fit, column), 0) << int(column);
    for (const C column : {C::payee, C::category})
        EXPECT_GE(width(fit, column), least.text + least.fieldChrome) << int(column);
    for (const C column : {C::payment, C::deposit})
        EXPECT_GE(width(fit, column), least.money) << int(column);
    EXPECT_GE(width(fit, C::account), least.text / 2);
    EXPECT_LT(width(fit, C::account), least.text)
        << "the account gives way before the payee and the category";
    // Five columns given up free their spacing for the others.
    EXPECT_LE(std::accumulate(fit.cbegin(), fit.cend(), 0), 530 + 5 * RegisterColumns::spacing);

    // With room to spare only Transfer, Tags and Memo narrow; nothing is given up.
    const QList<int> roomy = RegisterColumns::fitted(columns, natural, 1200, 1000, least);
    for (const C column : {C::check, C::clr, C::memo})
        EXPECT_GT(width(roomy, column), 0) << int(column);
}

TEST_F(RegisterViewTest, AHighlightRequestSelectsItsRowAfterTheLoad)
{
    const QList<qint64> ids = twelveRows();
    store->setHighlightRequest(HighlightRequest {checking, ids.at(2)});
    open(checking);
    EXPECT_FALSE(store->highlightRequest());
    EXPECT_EQ(view->selection().current(), ids.at(2));

    // A transaction the filters hide: the request goes and nothing is selected.
    view.reset();
    const qint64 hidden = add({.account = checking, .date = "2025-04-13", .cents = 99});
    store->setHighlightRequest(HighlightRequest {checking, hidden});
    store->reload();
    view = std::make_unique<RegisterView>(*store, checking);
    view->show();
    QComboBox* picker = view->filterBar()->typePicker();
    picker->setCurrentIndex(picker->findData(int(TxnTypeFilter::payments)));
    Q_EMIT picker->activated(picker->currentIndex());
    view->loadNow();
    settle();
    EXPECT_FALSE(store->highlightRequest());
    EXPECT_EQ(view->selection().current(), std::nullopt);

    // A request for another account is left for that account's register.
    const qint64 other = makeAccount("Other");
    store->setHighlightRequest(HighlightRequest {other, 1});
    EXPECT_TRUE(store->highlightRequest());
}

TEST_F(RegisterViewTest, TheClrCellTicksRowsWhileReconcilingOnly)
{
    const qint64 open_ = add({.account = checking, .date = "2025-03-01", .cents = -100});
    const qint64 ticked = add({.account = checking, .date = "2025-03-02", .cents = -100, .cleared = "*"});
    open(checking);
    click(open_, {}, RegisterColumn::clr);
    EXPECT_EQ(view->selection().current(), open_); // no reconciliation: an ordinary click
    store->setReconcile(ReconcileSession {checking, "2025-03-31", 0});
    waitForLoad();
    const int revision = store->revision();
    const test::DiskFlushes flushes;
    click(open_, {}, RegisterColumn::clr);
    click(ticked, {}, RegisterColumn::clr);
    landCommits();
    EXPECT_GT(store->revision(), revision);
    waitForLoad();
    EXPECT_EQ(model().txn(model().rowOf(open_)).cleared, "*");
    EXPECT_EQ(model().txn(model().rowOf(ticked)).cleared, "");
    // The file's flushes are made beside the window, never on its thread.
    EXPECT_EQ(flushes.onThisThread(), 0);
    EXPECT_GT(flushes.onAnyThread(), 0);

    // Ticks made before the first is through follow it in turn, each turning the row as the file
    // has it then, not as the list still showed it.
    click(open_, {}, RegisterColumn::clr);
    click(open_, {}, RegisterColumn::clr);
    click(open_, {}, RegisterColumn::clr);
    EXPECT_EQ(flushes.onThisThread(), 0);
    landCommits();
    waitForLoad();
    EXPECT_EQ(model().txn(model().rowOf(open_)).cleared, "");
    click(open_, {}, RegisterColumn::clr);
    landCommits();
    waitForLoad();
    EXPECT_EQ(model().txn(model().rowOf(open_)).cleared, "*");
}

// A row opened for editing right after its tick, while the tick is still being written and the
// list still shows the row unticked, opens once the tick is in, from the row as the file has it:
// saving the edit keeps the tick. The window never waits for the disk meanwhile (the commit would
// fail if it did: the other program holds the file for longer than the commit may wait).
TEST_F(RegisterViewTest, AnEditOpenedRightAfterATickOpensOnceItIsInAndKeepsIt)
{
    const qint64 row = add({.account = checking, .date = "2025-03-01", .cents = -100, .payee = "Grocer"});
    store->setReconcile(ReconcileSession {checking, "2025-03-31", 0});
    open(checking);
    waitForLoad();
    std::shared_ptr<void> otherProgram = holdReadLock(3000);
    click(row, {}, RegisterColumn::clr);
    view->openRow(model().txn(model().rowOf(row)));
    QTest::qWait(300);
    EXPECT_TRUE(store->committingBeside());
    EXPECT_FALSE(view->editor());
    otherProgram.reset();
    landCommits();
    ASSERT_TRUE(view->editor());
    EXPECT_EQ(view->editor()->draft().cleared, "*");
    view->editor()->save();
    landCommits();
    waitForLoad();
    EXPECT_FALSE(store->errorMessage()) << store->errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM transactions WHERE cleared = '*'")), 1);
    EXPECT_EQ(model().txn(model().rowOf(row)).cleared, "*");
}

TEST_F(RegisterViewTest, SplitLinesUnfoldUnderTheSelectedSplitRowAfterAPause)
{
    const qint64 split = add({.account = checking, .date = "2025-04-01", .cents = -300, .splitCount = 2});
    test::addSplit(*store->db(), {.txn = split, .cents = -100, .category = "Food"});
    test::addSplit(*store->db(), {.txn = split, .cents = -200, .transfer = "Savings"});
    const qint64 plain = add({.account = checking, .date = "2025-03-01", .cents = -5});
    open(checking);
    click(split);
    EXPECT_EQ(model().rowCount(), 2);
    QTest::qWait(QApplication::doubleClickInterval() + 150);
    ASSERT_EQ(model().rowCount(), 4);
    EXPECT_EQ(model().kind(1), RegisterModel::Kind::splitLine);
    EXPECT_EQ(model().index(1, model().sectionOf(RegisterColumn::category)).data().toString(), "Food");
    EXPECT_EQ(model().index(2, model().sectionOf(RegisterColumn::category)).data().toString(), "[Savings]")
        << "a transfer line names its account where the Transfer column may have given way";
    EXPECT_EQ(model().index(2, model().sectionOf(RegisterColumn::transfer)).data().toString(), "Savings");
    EXPECT_EQ(model().rowOf(plain), 3);
    click(plain);
    EXPECT_EQ(model().rowCount(), 2);
}

// A double click is announced to every register; only the register whose own window and list
// it lands in answers, and only when it lands on its list.
TEST_F(RegisterViewTest, ADoubleClickReachesOnlyTheRegisterOfItsWindowAndList)
{
    const qint64 older = add({.account = checking, .date = "2025-03-01", .cents = -100});
    const qint64 newer = add({.account = checking, .date = "2025-03-02", .cents = -200});
    open(checking);
    RegisterView other(*store, checking);
    other.resize(view->size());
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.loadNow();
    settle();
    view->setCurrent(newer);
    other.setCurrent(newer);

    const QPoint onOlder = table().viewport()->mapTo(view.get(), cellCentre(older, RegisterColumn::payee));
    const QPoint onFilterBar = view->filterBar()->geometry().center();
    ChromeSignals::instance().postAppDoubleClick(view.get(), onFilterBar);
    EXPECT_EQ(view->selection().current(), newer);

    ChromeSignals::instance().postAppDoubleClick(view.get(), onOlder);
    EXPECT_EQ(view->selection().current(), older);
    EXPECT_EQ(view->selection().selected(), QSet<qint64>({older}));
    EXPECT_EQ(other.selection().current(), newer);
}

} // namespace

namespace {

// A split opened on a row at the list's lower edge brings its whole editor into view, its top
// first, once its lines are laid out.
TEST_F(RegisterViewTest, ASplitOpenedAtTheListsEdgeComesIntoView)
{
    QList<qint64> ids;
    for (int day = 1; day <= 28; ++day)
        ids << add({.account = checking,
            .date = QStringLiteral("2025-04-%1").arg(day, 2, 10, QLatin1Char('0')),
            .cents = -1000 * day,
            .payee = QStringLiteral("Payee %1").arg(day)});
    open(checking);
    view->resize(900, 420);
    settle();
    QAbstractItemView* table = view->table();
    const QRect viewport = table->viewport()->rect();
    int last = -1;
    for (int row = 0; row < view->model().rowCount(); ++row) {
        const QRect rect = table->visualRect(view->model().index(row, 0));
        if (rect.bottom() <= viewport.bottom() && rect.top() >= 0)
            last = row;
    }
    ASSERT_GE(last, 3);
    view->openRow(view->model().txn(last), true);
    QTest::qWait(400);
    settle();
    ASSERT_NE(view->editor(), nullptr);
    const QRect editor = view->editor()->geometry();
    EXPECT_GE(editor.top(), 0);
    EXPECT_LE(editor.bottom(), viewport.bottom()) << editor.height() << " tall in " << viewport.height();
}

} // namespace
