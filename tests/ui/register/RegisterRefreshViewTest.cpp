/*
 * Compares two registers over one store: one that stays open while transactions change, and one
 * built new after each change. editOneAfterAnother() runs a chain of edits in which each step
 * builds on the state the earlier ones left, and expectAsOpenedAfresh() makes the comparison after
 * each. save() waits for the load that follows a change, because the open register is up to date
 * only then.
 */
#include "RegisterFixture.h"

#include "editor/TransactionChanges.h"
#include "editor/TransactionEditing.h"
#include "editor/TxnDraft.h"
#include "register/RegisterQueries.h"

#include <QScrollBar>

#include <functional>

using namespace vesmor;

namespace {

// A register that brings its rows up to date after each change shows what a register opened
// afresh shows: every cell of every row, in the same order, with the selection kept.
class RegisterRefreshViewTest : public test::RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        checking = makeAccount("Checking");
        savings = makeAccount("Savings", "savings");
        // Sixty rows over two months, more than the list shows at once.
        for (int i = 0; i < 60; ++i) {
            // The days run from 2025-02-01 to 2025-04-01, and every third row is a deposit. The 60
            // rows share 26 payee names, so a sort by payee has ties whose order must agree too.
            ids << add({.account = checking,
                .date = QDate(2025, 2, 1).addDays(i).toString(Qt::ISODate),
                .cents = (i % 3 == 0 ? 1 : -1) * (1000 + 37 * i),
                .payee = QStringLiteral("Payee %1").arg(QChar('A' + (i * 7) % 26)),
                .category = i % 4 == 0 ? "Food" : "Home"});
        }
    }

    // Every cell of the list as text, row by row.
    static QStringList cells(const RegisterModel& model)
    {
        QStringList lines;
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList line;
            for (int column = 0; column < model.columnCount(); ++column)
                line << model.index(row, column).data().toString();
            lines << line.join(u'|');
        }
        return lines;
    }

    void expectAsOpenedAfresh(std::optional<qint64> account)
    {
        RegisterView fresh(*store, account);
        fresh.resize(1200, 700);
        fresh.show();
        // sortBy takes no direction: called again with the same key it reverses the order. So the
        // key is set first, and a second call follows if the direction still differs from the open
        // register's.
        if (view->sortKey() != RegisterSort::date || view->ascending())
            fresh.sortBy(view->sortKey());
        if (fresh.ascending() != view->ascending())
            fresh.sortBy(view->sortKey());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        fresh.loadNow();
        settle();
        // The count text tells of the selection, so both registers need the same current row
        // before they are compared.
        fresh.setCurrent(view->selection().current());
        EXPECT_EQ(shown(), fresh.model().ids());
        EXPECT_EQ(cells(model()), cells(fresh.model()));
        EXPECT_EQ(view->countText(), fresh.countText());
    }

    void save(const TxnDraft& draft)
    {
        ASSERT_TRUE(saveTransaction(*store, draft));
        waitForLoad();
    }

    // Reads the transaction from the store and not from the list, so the draft includes what
    // earlier steps saved. The id must still exist.
    TxnDraft draftOf(qint64 id) { return draftFor(*store, *transaction(*store, id)); }

    void editOneAfterAnother(std::optional<RegisterSort> sort);

    qint64 checking = 0;
    qint64 savings = 0;
    QList<qint64> ids; // oldest first
};

// A table of edits, one after the other, each followed by a comparison with a fresh register.
void RegisterRefreshViewTest::editOneAfterAnother(std::optional<RegisterSort> sort)
{
    open(checking);
    if (sort)
        view->sortBy(*sort);
    // No step edits or deletes this row, so it has to stay selected through all of them.
    const qint64 selected = ids.at(40);
    click(selected);
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"amount",
            [&] {
                TxnDraft draft = draftOf(ids.at(30));
                draft.amountCents = -123456;
                save(draft);
            }},
        {"date that moves the row",
            [&] {
                // Moves from 2025-03-23 to a day that ids.at(2) already has, so its place among
                // rows of the same day counts as well.
                TxnDraft draft = draftOf(ids.at(50));
                draft.date = QDate(2025, 2, 3).startOfDay();
                save(draft);
            }},
        {"new row",
            [&] {
                TxnDraft draft = blankDraft(checking);
                draft.date = QDate(2025, 3, 1).startOfDay();
                draft.payee = "Newcomer";
                draft.amountCents = -999;
                save(draft);
            }},
        {"transfer",
            [&] {
                // An account's name in brackets as the category makes the transaction a transfer.
                TxnDraft draft = draftOf(ids.at(45));
                draft.category = "[Savings]";
                save(draft);
            }},
        {"deleted row",
            [&] {
                deleteTransactions(*store, {ids.at(20)});
                waitForLoad();
            }},
        {"row scrolled off screen",
            [&] {
                // The oldest row, far below what the list shows: every balance above it moves.
                table().verticalScrollBar()->setValue(0);
                TxnDraft draft = draftOf(ids.at(0));
                draft.amountCents = 777777;
                save(draft);
            }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int loads = view->loadCount();
        step.change();
        // One change costs exactly one load: it is neither missed nor loaded twice.
        EXPECT_EQ(view->loadCount(), loads + 1);
        expectAsOpenedAfresh(checking);
        EXPECT_EQ(view->selection().current(), selected);
        // A current id alone does not prove that its row is listed; selectedTxn() is empty when
        // the row is hidden.
        EXPECT_TRUE(view->selectedTxn().has_value());
    }
}

TEST_F(RegisterRefreshViewTest, EditsShowAsInARegisterOpenedAfresh)
{
    editOneAfterAnother(std::nullopt);
}

TEST_F(RegisterRefreshViewTest, EditsUnderAnotherSortShowAsInARegisterOpenedAfresh)
{
    editOneAfterAnother(RegisterSort::payee);
}

TEST_F(RegisterRefreshViewTest, TheRegisterOfAllAccountsFollowsBothSidesOfATransfer)
{
    open(std::nullopt);
    TxnDraft draft = draftOf(ids.at(10));
    draft.category = "[Savings]";
    save(draft);
    expectAsOpenedAfresh(std::nullopt);
    // Read again, because the save above made the row a transfer. The amount goes from -1370 to 5,
    // so the money also changes direction.
    draft = draftOf(ids.at(10));
    draft.amountCents = 5;
    save(draft);
    expectAsOpenedAfresh(std::nullopt);
}

} // namespace
