#include "register/RegisterRefresh.h"

#include "accounts/AccountManagement.h"
#include "database/Database.h"
#include "database/RegisterChangeLog.h"
#include "editor/TransactionChanges.h"
#include "editor/TransactionEditing.h"
#include "editor/TxnDraft.h"
#include "register/RegisterQueries.h"
#include "schedule/Schedule.h"
#include "store/AppStore.h"

#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"

#include <functional>

using namespace vesmor;

namespace {

// Which register a case looks at.
enum class Shown { checking, savings, all };

SplitDraft splitLine(const QString& category, const QString& amount)
{
    SplitDraft line;
    line.category = category;
    line.amountText = amount;
    return line;
}

class RegisterRefreshBase : public test::StoreFixture {
public:
    // The changes of the case table reach the file through these.
    using StoreFixture::makeTxn;
    using StoreFixture::scalar;
    using StoreFixture::sql;
    using StoreFixture::store;

    test::FixedClock clock {QDateTime(QDate(2025, 4, 15), QTime(12, 0))};
    test::ScratchSettings settings;

    void SetUp() override
    {
        StoreFixture::SetUp();
        checking = makeAccount("Checking");
        savings = makeAccount("Savings", "savings");
    }

    qint64 add(const test::LedgerRow& row) { return test::addRow(*store->db(), row); }

    RegisterSource sourceOf(Shown shown) const
    {
        switch (shown) {
        case Shown::checking:
            return {.accountID = checking};
        case Shown::savings:
            return {.accountID = savings};
        case Shown::all:
            break;
        }
        return {};
    }

    // A register as loaded before a change, and what it is compared with after.
    struct Loaded {
        RegisterSource source;
        RegisterFilters filters;
        RegisterBalances balances;
        RegisterLoad load;
    };

    Loaded load(const RegisterSource& source, const RegisterFilters& filters)
    {
        Loaded loaded {source, filters, {}, {}};
        loaded.load = loadRegister(*store, source, filters, loaded.balances);
        return loaded;
    }

    // Brings the register up to date after a change and checks that it now equals a fresh load
    // in everything the view shows: rows and their order, occurrences and balances.
    void expectPatchedAsLoaded(Loaded& loaded)
    {
        std::optional<RegisterLoad> patched
            = patchRegister(*store, loaded.source, loaded.filters, loaded.balances, loaded.load);
        ASSERT_TRUE(patched.has_value());
        RegisterBalances freshBalances;
        const RegisterLoad fresh = loadRegister(*store, loaded.source, loaded.filters, freshBalances);
        EXPECT_EQ(patched->rows.toList(), fresh.rows.toList());
        EXPECT_EQ(patched->ghosts, fresh.ghosts);
        EXPECT_EQ(loaded.balances.byID, freshBalances.byID);
        EXPECT_EQ(loaded.balances.key, freshBalances.key);
        loaded.load = std::move(*patched);
    }

    TxnDraft draftOf(qint64 id) { return draftFor(*store, *transaction(*store, id)); }

    void save(const TxnDraft& draft) { ASSERT_TRUE(saveTransaction(*store, draft)) << store->errorMessage()->toStdString(); }

    static QDateTime day(const QString& iso) { return QDate::fromString(iso, Qt::ISODate).startOfDay(); }

    qint64 checking = 0;
    qint64 savings = 0;
};

// --- a table of changes, each on a small book, each checked in three registers

struct Book {
    qint64 groceries = 0; // 2025-03-03, Food:Groceries
    qint64 rent = 0; // 2025-03-01, Rent
    qint64 sameDay = 0; // 2025-03-10, a later entry of a busy day
    qint64 split = 0; // 2025-03-20, two split lines
    qint64 transfer = 0; // 2025-04-02, to Savings
    qint64 newest = 0; // 2025-04-14
};

class RegisterRefreshTest;

struct RefreshCase {
    const char* name;
    // The filters and source narrowings the registers are shown with.
    std::function<void(RegisterSource&, RegisterFilters&)> narrow;
    // Two changes, each followed by a patch.
    std::function<void(RegisterRefreshTest&, const Book&)> first;
    std::function<void(RegisterRefreshTest&, const Book&)> second;
};

class RegisterRefreshTest : public RegisterRefreshBase, public ::testing::WithParamInterface<RefreshCase> {
public:
    void SetUp() override
    {
        RegisterRefreshBase::SetUp();
        book.rent = add({.account = checking, .date = "2025-03-01", .cents = -120000, .payee = "Landlord",
            .category = "Rent", .cleared = "X"});
        book.groceries = add({.account = checking, .date = "2025-03-03", .cents = -4510, .payee = "Grocer",
            .category = "Food:Groceries", .cleared = "*"});
        for (int i = 0; i < 3; ++i)
            add({.account = checking, .date = "2025-03-10", .cents = -100 * (i + 1), .payee = "Cafe",
                .category = "Food"});
        book.sameDay = add({.account = checking, .date = "2025-03-10", .cents = 5000, .payee = "Refund"});
        TxnDraft split = newDraft(checking, "2025-03-20", -9000, "Market");
        split.splits = {splitLine("Food", "-60.00"), splitLine("Home", "-30.00")};
        save(split);
        book.split = scalar("SELECT id FROM transactions WHERE payee = 'Market'");
        TxnDraft transfer = newDraft(checking, "2025-04-02", -25000, "Saving");
        transfer.category = "[Savings]";
        save(transfer);
        book.transfer = scalar("SELECT id FROM transactions WHERE payee = 'Saving' AND account_id = "
            + QString::number(checking));
        add({.account = savings, .date = "2025-03-15", .cents = 100000, .payee = "Opening"});
        book.newest = add({.account = checking, .date = "2025-04-14", .cents = 300000, .payee = "Salary",
            .category = "Income"});
        // A monthly payment from the 20th: occurrences follow the stored rows.
        sql(QStringLiteral("INSERT INTO scheduled(account_id, payee, category, amount_cents, splits_json, freq, "
                           "day_of_month, weekday, start_date, done_count) "
                           "VALUES (%1, 'Power', 'Utilities', -7000, '[]', 'Monthly', 20, 2, '2025-04-20', 0)")
                .arg(checking));
        store->reload();
    }

    TxnDraft newDraft(qint64 account, const QString& iso, qint64 cents, const QString& payee)
    {
        TxnDraft draft = blankDraft(account);
        draft.date = day(iso);
        draft.amountCents = cents;
        draft.payee = payee;
        return draft;
    }

    Book book;
};

TEST_P(RegisterRefreshTest, APatchedRegisterEqualsAFreshLoad)
{
    const RefreshCase& change = GetParam();
    QList<Loaded> registers;
    for (Shown shown : {Shown::checking, Shown::savings, Shown::all}) {
        RegisterSource source = sourceOf(shown);
        RegisterFilters filters = RegisterFilters::initial();
        if (change.narrow)
            change.narrow(source, filters);
        registers << load(source, filters);
    }
    for (const auto& step : {change.first, change.second}) {
        if (!step)
            continue;
        step(*this, book);
        for (Loaded& loaded : registers) {
            SCOPED_TRACE(loaded.source.accountID ? QString::number(*loaded.source.accountID).toStdString()
                                                 : std::string("all accounts"));
            expectPatchedAsLoaded(loaded);
        }
    }
}

const RefreshCase refreshCases[] = {
    {"AmountChange", {},
        [](RegisterRefreshTest& t, const Book& b) {
            TxnDraft draft = t.draftOf(b.groceries);
            draft.amountCents = -5510;
            t.save(draft);
        },
        [](RegisterRefreshTest& t, const Book& b) {
            TxnDraft draft = t.draftOf(b.newest);
            draft.amountCents = 1;
            t.save(draft);
        }},
    {"DateChangeMovesTheRow", {},
        [](RegisterRefreshTest& t, const Book& b) {
            TxnDraft draft = t.draftOf(b.rent);
            draft.date = RegisterRefreshTest::day("2025-04-12");
            t.save(draft);
        },
        [](RegisterRefreshTest& t, const Book& b) {
            // Back into a busy day, between rows of the same day.
            TxnDraft draft = t.draftOf(b.newest);
            draft.date = RegisterRefreshTest::day("2025-03-10");
            t.save(draft);
        }},
    {"NewRow", {},
        [](RegisterRefreshTest& t, const Book&) { t.save(t.newDraft(t.checking, "2025-03-10", -999, "Kiosk")); },
        [](RegisterRefreshTest& t, const Book&) { t.save(t.newDraft(t.checking, "2025-05-02", 42, "Later")); }},
    {"DeletedRow", {},
        [](RegisterRefreshTest& t, const Book& b) { deleteTransactions(*t.store, {b.sameDay}); },
        [](RegisterRefreshTest& t, const Book& b) { deleteTransactions(*t.store, {b.rent, b.newest}); }},
    {"SplitEdit", {},
        [](RegisterRefreshTest& t, const Book& b) {
            TxnDraft draft = t.draftOf(b.split);
            draft.splits = {splitLine("Food", "-10.00"), splitLine("Gifts", "-80.00")};
            t.save(draft);
        },
        [](RegisterRefreshTest& t, const Book& b) {
            TxnDraft draft = t.draftOf(b.split);
            draft.splits.clear();
            draft.category = "Food";
            t.save(draft);
        }},
    {"TransferChangesBothAccounts", {},
        [](RegisterRefreshTest& t, const Book& b) {
            TxnDraft draft = t.draftOf(b.transfer);
            draft.amountCents = -30000;
            draft.date = RegisterRefreshTest::day("2025-03-02");
            t.save(draft);
        },
        [](RegisterRefreshTest& t, const Book&) {
            TxnDraft draft = t.newDraft(t.savings, "2025-04-05", -2000, "Back");
            draft.category = "[Checking]";
            t.save(draft);
        }},
    {"RowMovesToTheOtherAccount", {},
        [](RegisterRefreshTest& t, const Book& b) {
            t.sql(QStringLiteral("UPDATE transactions SET account_id = %1 WHERE id = %2").arg(t.savings).arg(b.groceries));
            t.store->reload();
        },
        [](RegisterRefreshTest& t, const Book& b) {
            t.sql(QStringLiteral("UPDATE transactions SET account_id = %1 WHERE id = %2").arg(t.checking).arg(b.groceries));
            t.store->reload();
        }},
    {"OccurrencePaid", {},
        [](RegisterRefreshTest& t, const Book&) {
            const ScheduledItem series = schedules(*t.store, t.checking).value(0);
            ASSERT_TRUE(payOccurrence(*t.store, {series.id, 0, QDate(2025, 4, 20)}));
        },
        {}},
    {"UnderADateRange",
        [](RegisterSource&, RegisterFilters& filters) {
            filters.dateOption = DateOption::custom;
            filters.customFrom = QDate(2025, 3, 5);
            filters.customTo = QDate(2025, 4, 5);
        },
        [](RegisterRefreshTest& t, const Book& b) {
            TxnDraft draft = t.draftOf(b.rent); // into the range
            draft.date = RegisterRefreshTest::day("2025-03-06");
            t.save(draft);
        },
        [](RegisterRefreshTest& t, const Book& b) {
            TxnDraft draft = t.draftOf(b.sameDay); // out of it
            draft.date = RegisterRefreshTest::day("2025-04-10");
            t.save(draft);
        }},
    {"UnderTypeAndStatusFilters",
        [](RegisterSource&, RegisterFilters& filters) {
            filters.type = TxnTypeFilter::payments;
            filters.status = StatusFilter::notCleared;
        },
        [](RegisterRefreshTest& t, const Book& b) {
            TxnDraft draft = t.draftOf(b.sameDay); // a deposit becomes a payment
            draft.amountCents = -5000;
            t.save(draft);
        },
        [](RegisterRefreshTest& t, const Book& b) { setStatus(*t.store, {b.sameDay}, QStringLiteral("*")); }},
    {"UnderADrillPath",
        [](RegisterSource& source, RegisterFilters&) { source.categoryPath = {"Food"}; },
        [](RegisterRefreshTest& t, const Book& b) {
            TxnDraft draft = t.draftOf(b.groceries); // leaves the subtree
            draft.category = "Rent";
            t.save(draft);
        },
        [](RegisterRefreshTest& t, const Book& b) {
            TxnDraft draft = t.draftOf(b.rent); // joins it
            draft.category = "Food:Dining";
            t.save(draft);
            draft = t.draftOf(b.split); // no split line in it any more
            draft.splits = {splitLine("Home", "-90.00")};
            t.save(draft);
        }},
    {"WhileReconciling",
        [](RegisterSource& source, RegisterFilters&) {
            if (source.accountID)
                source.reconciling = ReconcileSession {*source.accountID, "2025-03-31", 0};
        },
        [](RegisterRefreshTest& t, const Book& b) { setStatus(*t.store, {b.sameDay, b.rent}, QStringLiteral("X")); },
        [](RegisterRefreshTest& t, const Book& b) {
            TxnDraft draft = t.draftOf(b.newest); // dated up to the statement now
            draft.date = RegisterRefreshTest::day("2025-03-30");
            t.save(draft);
        }},
    {"UnderASearchOfAllAccounts",
        [](RegisterSource& source, RegisterFilters&) {
            if (!source.accountID)
                source.search = "groc";
        },
        [](RegisterRefreshTest& t, const Book& b) {
            TxnDraft draft = t.draftOf(b.sameDay);
            draft.payee = "Grocery return";
            t.save(draft);
        },
        [](RegisterRefreshTest& t, const Book& b) {
            TxnDraft draft = t.draftOf(b.groceries);
            draft.payee = "Baker";
            t.save(draft);
        }},
};

INSTANTIATE_TEST_SUITE_P(Changes, RegisterRefreshTest, ::testing::ValuesIn(refreshCases),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return std::string(info.param.name); });

// --- what the patch leaves to a whole new load

class RegisterRefreshFallbackTest : public RegisterRefreshBase { };

TEST_F(RegisterRefreshFallbackTest, ChangesNoPatchCanFollowLoadEverythingAgain)
{
    for (int i = 1; i <= 5; ++i)
        add({.account = checking, .date = QStringLiteral("2025-04-0%1").arg(i), .cents = -100 * i, .payee = "Shop"});
    store->reload();
    const RegisterFilters filters = RegisterFilters::initial();
    const auto patches = [&](const RegisterSource& source, const std::function<void()>& change) {
        Loaded loaded = load(source, filters);
        change();
        // Every committed change ends with a new revision, which reads the balances again.
        store->bumpRevision();
        RegisterBalances balances = loaded.balances;
        const bool patched = patchRegister(*store, source, filters, balances, loaded.load).has_value();
        // Whichever way it takes, a refresh gives what a load gives.
        const RegisterLoad refreshed = refreshRegister(*store, source, filters, loaded.balances, loaded.load);
        RegisterBalances freshBalances;
        EXPECT_EQ(refreshed.rows.toList(), loadRegister(*store, source, filters, freshBalances).rows.toList());
        EXPECT_EQ(loaded.balances.byID, freshBalances.byID);
        return patched;
    };
    const RegisterSource account {.accountID = checking};
    EXPECT_TRUE(patches(account, [&] { makeTxn(checking, "2025-04-09", -5); }));
    EXPECT_FALSE(patches(account, [&] {
        sql("UPDATE accounts SET name = 'Main' WHERE id = " + QString::number(checking));
        store->reload();
    }));
    EXPECT_FALSE(patches({.accountID = checking, .search = "shop"}, [&] { makeTxn(checking, "2025-04-09", -5); }));
    EXPECT_TRUE(patches({.search = "shop"}, [&] { makeTxn(checking, "2025-04-09", -5, "Shop"); }));
    EXPECT_FALSE(patches(account, [&] {
        // Another connection's commit is not in this connection's log.
        Database other(store->dataPath());
        test::addRow(other, {.account = checking, .date = "2025-04-10", .cents = -7});
    }));
    EXPECT_FALSE(patches(account, [&] {
        Database::Transaction bulk(*store->db());
        for (int i = 0; i < 2100; ++i)
            add({.account = checking, .date = "2025-02-01", .cents = -1});
        bulk.commit();
    }));

    // A load read inside an open transaction cannot be followed: that transaction may still be
    // rolled back, and its log with it.
    Loaded inside;
    {
        Database::Transaction open(*store->db());
        inside = load(account, filters);
    }
    EXPECT_FALSE(inside.load.basis.has_value());

    // Other filters or source, or a new day for a relative date range, make a new load.
    Loaded loaded = load(account, filters);
    RegisterFilters other = filters;
    other.type = TxnTypeFilter::deposits;
    EXPECT_FALSE(patchRegister(*store, account, other, loaded.balances, loaded.load).has_value());
    RegisterFilters thisMonth = filters;
    thisMonth.dateOption = DateOption::thisMonth;
    loaded = load(account, thisMonth);
    EXPECT_FALSE(patchRegister(*store, account, thisMonth, loaded.balances, loaded.load,
        QDateTime(QDate(2025, 5, 1), QTime(9, 0)))
                     .has_value());
}

TEST_F(RegisterRefreshFallbackTest, ALongLogIsTrimmedAndRegistersMarkedBeforeLoadAgain)
{
    const RegisterSource account {.accountID = checking};
    const RegisterFilters filters = RegisterFilters::initial();
    makeTxn(checking, "2025-04-01", -1);
    Loaded early = load(account, filters);
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 25000)\n"
        "INSERT INTO transactions(account_id, date, amount_cents) SELECT "
        + QString::number(checking) + ", '2025-01-01', -1 FROM n");
    sql("DELETE FROM transactions WHERE date = '2025-01-01'");
    // The next load trims the log; a register marked after that follows small changes again.
    Loaded later = load(account, filters);
    EXPECT_FALSE(patchRegister(*store, account, filters, early.balances, early.load).has_value());
    makeTxn(checking, "2025-04-02", -2);
    expectPatchedAsLoaded(later);
    EXPECT_LT(scalar("SELECT COUNT(*) FROM temp.vesmor_register_log"), 10);
}

// A rename rewrites the transfers that name the account, so the register on their other side
// shows the new name after a patch; every row of the renamed account carries its name, so the
// registers that show them read them again. A write of the account that changes nothing leaves
// every register to a patch.
TEST_F(RegisterRefreshFallbackTest, ARenamedAccountShowsInTheOtherAccountsTransfersAfterARefresh)
{
    TxnDraft transfer = blankDraft(checking);
    transfer.date = day("2025-04-02");
    transfer.amountCents = -25000;
    transfer.payee = "Saving";
    transfer.category = "[Savings]";
    save(transfer);
    const RegisterFilters filters = RegisterFilters::initial();
    QList<Loaded> registers {
        load({.accountID = checking}, filters), load({.accountID = savings}, filters), load({}, filters)};

    sql("UPDATE accounts SET name = name, kind = kind WHERE id = " + QString::number(savings));
    for (Loaded& loaded : registers)
        expectPatchedAsLoaded(loaded);

    ASSERT_TRUE(
        updateAccount(*store, savings, "Reserve", AccountKind::savings, accountDetails(*store, savings)));
    expectPatchedAsLoaded(registers[0]);
    const QList<Txn> checkingRows = registers[0].load.rows.toList();
    ASSERT_EQ(checkingRows.size(), 1);
    EXPECT_EQ(checkingRows[0].transferAccount, "Reserve");
    for (Loaded& loaded : registers.mid(1)) {
        const RegisterLoad refreshed
            = refreshRegister(*store, loaded.source, filters, loaded.balances, loaded.load);
        RegisterBalances freshBalances;
        EXPECT_EQ(refreshed.rows.toList(),
            loadRegister(*store, loaded.source, filters, freshBalances).rows.toList());
        for (const Txn& row : refreshed.rows.toList()) {
            if (row.accountID == savings)
                EXPECT_EQ(row.accountName, "Reserve");
            else
                EXPECT_EQ(row.transferAccount, "Reserve");
        }
    }
}

// --- a register at its cap of 100,000 rows

class RegisterRefreshCapTest : public RegisterRefreshBase {
protected:
    void SetUp() override
    {
        RegisterRefreshBase::SetUp();
        // Ten rows a day from 1995 on, a few more than the cap; ids rise with the days.
        sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)\n"
                           "INSERT INTO transactions(account_id, date, amount_cents, payee)\n"
                           "SELECT %2, date('1995-01-01', '+' || (i / 10) || ' days'), i % 997 - 400, "
                           "'P' || (i % 13) FROM n")
                .arg(kRegisterRowLimit + 24)
                .arg(checking));
        store->reload();
    }

    qint64 idAt(qsizetype row, const RegisterLoad& load) { return load.rows.id(row); }
};

TEST_F(RegisterRefreshCapTest, RowsPastTheCapComeAndGoAsTheChangesAsk)
{
    const RegisterFilters filters = RegisterFilters::initial();
    QList<Loaded> registers {load({.accountID = checking}, filters), load({}, filters)};
    ASSERT_EQ(registers.first().load.rows.size(), kRegisterRowLimit);
    const qint64 oldestShown = idAt(kRegisterRowLimit - 1, registers.first().load);
    const qint64 pastTheCap = oldestShown - 5;
    const std::function<void()> changes[] = {
        // One shown row goes: the newest of those past the cap takes its place.
        [&] { deleteTransactions(*store, {oldestShown + 100}); },
        // A new row pushes the oldest out.
        [&] { makeTxn(checking, "2025-04-01", -5); },
        // A row from past the cap moves in, and its old place is summed again.
        [&] {
            sql("UPDATE transactions SET date = '2020-02-02', amount_cents = 77 WHERE id = " + QString::number(pastTheCap));
            store->reload();
        },
        // The very last shown row changes its amount and stays.
        [&] {
            sql("UPDATE transactions SET amount_cents = 1 WHERE id = " + QString::number(idAt(kRegisterRowLimit - 1, registers.first().load)));
            store->reload();
        },
        // Several shown rows go at once: several from past the cap come in.
        [&] { deleteTransactions(*store, {oldestShown + 1, oldestShown + 2, oldestShown + 3, 1000}); },
    };
    for (const auto& change : changes) {
        change();
        for (Loaded& loaded : registers)
            expectPatchedAsLoaded(loaded);
    }
}

} // namespace
