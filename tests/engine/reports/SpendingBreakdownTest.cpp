#include "reports/SpendingBreakdown.h"
#include "reports/BreakdownAtHand.h"
#include "reports/SpendingSelection.h"

#include "book/BookGenerator.h"
#include "core/Money.h"
#include "store/AppStore.h"
#include "support/FixedClock.h"
#include "support/LedgerRows.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"

#include <QSignalSpy>

using namespace vesmor;

namespace {

struct Line {
    const char* date;
    const char* category;
    qint64 cents;
    const char* payee = "";
};

QList<ReportItem> items(const QList<Line>& lines)
{
    QList<ReportItem> out;
    for (const Line& line : lines) {
        ReportItem item;
        item.id = int(out.size());
        item.txnID = 100 + out.size();
        item.date = QString::fromUtf8(line.date);
        item.category = QString::fromUtf8(line.category);
        item.amountCents = line.cents;
        item.payee = QString::fromUtf8(line.payee);
        item.account = QStringLiteral("Checking");
        out.append(item);
    }
    return out;
}

// "name cents count drillable" per group, in order.
QStringList describe(const QList<ReportGroup>& groups)
{
    QStringList out;
    for (const ReportGroup& g : groups)
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(g.name)
                   .arg(g.cents)
                   .arg(g.count)
                   .arg(g.drillable ? "d" : "-");
    return out;
}

TEST(SpendingBreakdown, CategoryLevels)
{
    const struct {
        const char* category;
        QStringList levels;
    } cases[] = {
        {"Food:Groceries", {"Food", "Groceries"}},
        {"  \t", {"Uncategorized"}},
        {"", {"Uncategorized"}},
        {":::", {}},
        {" Food :Dining", {"Food ", "Dining"}}, // pieces keep their own blanks
        {"A::B", {"A", "B"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpendingBreakdown::components(QString::fromUtf8(c.category)), c.levels) << c.category;
}

TEST(SpendingBreakdown, DrillsThroughLevelsWithTheParentsOwnSpendingApart)
{
    test::ScratchSettings settings;
    SpendingBreakdown page(ReportKind::spending);
    page.setItems(items({{"2024-05-01", "Food:Groceries", -3000}, {"2024-05-02", "Food", -1000},
                      {"2024-05-03", "", -500}, {"2024-05-04", "Fun", -200}, {"2024-05-05", "Fun", 250},
                      {"2024-05-06", "food", -100}, {"2024-05-07", "Food :X", -50}}),
        false);
    EXPECT_EQ(describe(page.groups()),
        QStringList({"Food 4000 2 d", "Uncategorized 500 1 -", "food 100 1 -", "Food  50 1 d"}));
    // A refund larger than the spending runs the other way; a net of zero is nowhere.
    EXPECT_EQ(describe(page.inflows()), QStringList({"Fun 50 2 -"}));
    EXPECT_EQ(page.totalCents(), 4650);
    EXPECT_EQ(page.listItems().size(), 7);
    EXPECT_EQ(page.listTotal(), -3000 - 1000 - 500 - 200 + 250 - 100 - 50);

    // A leaf has nothing below it to open: the level stays.
    EXPECT_TRUE(page.drill(QStringLiteral("food")));
    EXPECT_TRUE(page.path().isEmpty());

    EXPECT_TRUE(page.drill(QStringLiteral("Food")));
    EXPECT_EQ(page.path(), QStringList({"Food"}));
    EXPECT_EQ(describe(page.groups()), QStringList({"Groceries 3000 1 -", "Food (no subcategory) 1000 1 -"}));
    // The parent's own spending is found but cannot be opened: the level stays.
    EXPECT_TRUE(page.drill(QStringLiteral("Food (no subcategory)")));
    EXPECT_EQ(page.path(), QStringList({"Food"}));
    EXPECT_FALSE(page.drill(QStringLiteral("Nothing")));

    page.setPath({QStringLiteral("Uncategorized")});
    EXPECT_EQ(describe(page.groups()), QStringList({"Uncategorized (no subcategory) 500 1 -"}));

    // The level lists only its own items.
    ASSERT_EQ(page.listItems().size(), 1);
    EXPECT_EQ(page.listItems().first().date, QStringLiteral("2024-05-03"));
}

TEST(SpendingBreakdown, SmallSpendingFoldsIntoOtherOnlyAtTheTopOfALongSpendingPeriod)
{
    test::ScratchSettings settings;
    const QList<ReportItem> year = items({{"2024-01-01", "Rent", -500000}, {"2024-02-01", "Books", -80000},
        {"2024-03-01", "Toys", -20000}, {"2024-03-02", "Toys", -10000}, {"2024-04-01", "Big", -150000}});
    SpendingBreakdown page(ReportKind::spending);
    page.setItems(year, true);
    EXPECT_EQ(
        describe(page.groups()), QStringList({"Rent 500000 1 -", "Big 150000 1 -", "Other 110000 3 -"}));
    ASSERT_EQ(page.groups().last().id, SpendingBreakdown::otherID());
    EXPECT_EQ(describe(page.groups().last().members), QStringList({"Books 80000 1 -", "Toys 30000 2 -"}));

    // Its click shows and hides the members; a member is found like any group.
    EXPECT_TRUE(page.drill(SpendingBreakdown::otherID()));
    EXPECT_TRUE(page.showOtherMembers());
    ASSERT_TRUE(page.group(QStringLiteral("Books")));
    EXPECT_EQ(page.group(QStringLiteral("Books"))->cents, 80000);
    page.drill(SpendingBreakdown::otherID());
    EXPECT_FALSE(page.showOtherMembers());

    // One small group, a short period, or the income page: nothing folds.
    page.setItems(year.mid(0, 2) + year.mid(4), true);
    EXPECT_EQ(page.groups().size(), 3);
    page.setItems(year, false);
    EXPECT_EQ(page.groups().size(), 4);
    QList<ReportItem> income = year;
    for (ReportItem& item : income)
        item.amountCents = -item.amountCents;
    SpendingBreakdown incomePage(ReportKind::income);
    incomePage.setItems(income, true);
    EXPECT_EQ(incomePage.groups().size(), 4);
}

TEST(SpendingBreakdown, SearchNeedsEveryWordAndListsNewestFirst)
{
    test::ScratchSettings settings;
    SpendingBreakdown page(ReportKind::spending);
    page.setItems(
        items({{"2024-05-01", "Dining", -450, "Corner Coffee"}, {"2024-05-03", "Dining", -123456, "Bistro"},
            {"2024-05-03", "Dining", -450, "Tea Room"}}),
        false);
    const struct {
        const char* search;
        QList<int> ids;
    } cases[] = {
        {"", {2, 1, 0}}, // same day: the later item first
        {"coffee 4.50", {0}},
        {"COFFEE", {0}},
        {"  coffee   4.50 ", {0}},
        {"1,234", {1}},
        {"1234", {}},
        {"2024", {}}, // the date is not searched
        {"dining checking", {2, 1, 0}},
    };
    for (const auto& c : cases) {
        page.setSearch(QString::fromUtf8(c.search));
        QList<int> ids;
        for (const ReportItem& item : page.listItems())
            ids << item.id;
        EXPECT_EQ(ids, c.ids) << c.search;
    }
}

TEST(SpendingBreakdown, LongPeriods)
{
    const struct {
        std::optional<QString> from;
        std::optional<QString> to;
        bool isLong;
    } cases[] = {
        {std::nullopt, QStringLiteral("2024-05-01"), true},
        {QStringLiteral("2024-01-01"), std::nullopt, true},
        {QStringLiteral("2024-01-01"), QStringLiteral("2024-12-29"), true}, // 364 days
        {QStringLiteral("2023-01-01"), QStringLiteral("2023-12-29"), false}, // 363 days
        {QStringLiteral("2024-04-01"), QStringLiteral("2024-06-30"), false},
        {QStringLiteral("someday"), QStringLiteral("2024-06-30"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpendingBreakdown::periodIsLong({c.from, c.to}), c.isLong)
            << c.from.value_or("-").toStdString();
}

TEST(SpendingBreakdown, SharesTooltipsAndSpokenLabels)
{
    test::ScratchSettings settings;
    SpendingBreakdown page(ReportKind::spending);
    page.setItems(items({{"2024-05-01", "A", -41275}, {"2024-05-02", "B", -100000},
                      {"2024-05-03", "C", -88725}, {"2024-05-04", "R", 500}}),
        false);
    EXPECT_EQ(page.share(41275), 18);
    const auto tip = page.tooltip(QStringLiteral("A"));
    EXPECT_EQ(tip[0], QStringLiteral("A"));
    EXPECT_EQ(tip[1], QStringLiteral("$412.75 (18%)"));
    EXPECT_EQ(tip[2], QStringLiteral("1 Transactions & Splits"));
    EXPECT_EQ(page.tooltip(QStringLiteral("R"))[1], QString()) << "inflows are not in the chart";
    EXPECT_EQ(page.spoken(page.groups().first(), true),
        QStringLiteral("B, $1,000.00, 43 percent of total, 1 transactions"));
    EXPECT_EQ(page.spoken(page.inflows().first(), false), QStringLiteral("R, $5.00, 1 transactions"));

    SpendingBreakdown empty(ReportKind::spending);
    EXPECT_EQ(empty.share(100), 0);
}

class SpendingKinds : public test::StoreFixture { };

TEST_F(SpendingKinds, ItemsGoToIncomeByTheirCategoryNotTheirSign)
{
    sql("INSERT INTO categories(name, is_income) VALUES ('Salary', 1), ('Food', 0)");
    store->reload();
    const QList<ReportItem> all = items({{"2024-05-01", "Salary", 5000}, {"2024-05-02", "Salary:Bonus", -100},
        {"2024-05-03", "Food", 300}, {"2024-05-04", "", 700}, {"2024-05-05", "Unknown", -10}});
    const auto dates = [](const ReportItems& list) {
        QStringList out;
        for (const ReportItem& item : list)
            out << item.date.right(2);
        return out;
    };
    EXPECT_EQ(
        dates(SpendingBreakdown::itemsOfKind(*store, ReportKind::income, all)), QStringList({"01", "02"}));
    EXPECT_EQ(dates(SpendingBreakdown::itemsOfKind(*store, ReportKind::spending, all)),
        QStringList({"03", "04", "05"}));
}

// The breakdown as it was first written: items of a kind copied out, the level and search
// matched item by item, the list sorted newest first (the later read first within a day), and
// groups summed item by item in the order of their first items.
struct PlainBreakdown {
    QList<ReportItem> listed;
    QStringList groups;

    PlainBreakdown(const AppStore& store, ReportKind kind, const QList<ReportItem>& all, const QStringList& path,
        const QString& word)
    {
        const QSet<QString> known(store.categoryNames().cbegin(), store.categoryNames().cend());
        for (const ReportItem& item : all) {
            const bool income = !item.category.isEmpty() && isIncomeCategory(store, item.category, known);
            if (income != (kind == ReportKind::income))
                continue;
            const QStringList levels = SpendingBreakdown::components(item.category);
            if (levels.size() < path.size() || levels.mid(0, path.size()) != path)
                continue;
            const QString text = QStringList {item.payee, item.memo, item.category, item.tag, item.account,
                Money::format(item.amountCents)}.join(QLatin1Char(' ')).toLower();
            if (text.contains(word))
                listed.append(item);
        }
        std::sort(listed.begin(), listed.end(), [](const ReportItem& a, const ReportItem& b) {
            return a.date != b.date ? a.date > b.date : a.id > b.id;
        });
        QHash<QString, std::pair<qint64, int>> sums;
        QStringList order;
        for (const ReportItem& item : std::as_const(listed)) {
            const QStringList levels = SpendingBreakdown::components(item.category);
            const QString name = levels.size() > path.size() ? levels.at(path.size())
                : path.isEmpty()                             ? QStringLiteral("Uncategorized")
                                                             : path.last() + QStringLiteral(" (no subcategory)");
            if (!sums.contains(name))
                order.append(name);
            sums[name].first += kind == ReportKind::spending ? -item.amountCents : item.amountCents;
            sums[name].second += 1;
        }
        // Largest first, equal totals in the order of their first items; then those running the
        // other way, likewise.
        for (const bool positive : {true, false}) {
            QList<std::pair<QString, qint64>> side;
            for (const QString& name : std::as_const(order)) {
                const qint64 cents = positive ? sums[name].first : -sums[name].first;
                if (cents > 0)
                    side.append({QStringLiteral("%1 %2 %3").arg(name).arg(cents).arg(sums[name].second), cents});
            }
            std::stable_sort(side.begin(), side.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
            for (const auto& group : std::as_const(side))
                groups.append(group.first);
        }
    }
};

QStringList sumsOf(const SpendingBreakdown& page)
{
    QStringList sums;
    for (const QList<ReportGroup>* list : {&page.groups(), &page.inflows()}) {
        for (const ReportGroup& group : *list)
            sums.append(QStringLiteral("%1 %2 %3").arg(group.name).arg(group.cents).arg(group.count));
    }
    return sums;
}

class SpendingOfABook : public test::StoreFixture {
protected:
    test::FixedClock clock {QDateTime(QDate(2025, 6, 30), QTime(12, 0))};
};

// A book's items given whole to the breakdown list and group as the plain way does, at every
// level and with a search.
TEST_F(SpendingOfABook, ListsAndGroupsAsThePlainWayDoes)
{
    ASSERT_NO_FATAL_FAILURE(openGeneratedBook({.transactions = 4000}));
    const QList<ReportItem> all
        = reportItems(*store, std::nullopt, std::nullopt, std::nullopt, std::nullopt).toList();
    ASSERT_GT(all.size(), 3000);
    // An item's id is its place in the list given: given the other way round, the items of a day
    // are listed the other way round too.
    const QList<ReportItem> backwards = [&all] {
        QList<ReportItem> list(all.crbegin(), all.crend());
        for (qsizetype i = 0; i < list.size(); ++i)
            list[i].id = int(i);
        return list;
    }();
    for (const ReportKind kind : {ReportKind::spending, ReportKind::income}) {
        for (const QList<ReportItem>* given : {&all, &backwards}) {
            SpendingBreakdown page(kind);
            page.setPeriodItems(*store, *given, false);
            const QStringList top = SpendingBreakdown::components(page.listItems().value(0).category);
            for (const QStringList& path : {QStringList(), top.mid(0, 1)}) {
                for (const QString& word : {QString(), QStringLiteral("a")}) {
                    SCOPED_TRACE((path.join(u':') + " / " + word).toStdString());
                    page.setPath(path);
                    page.setSearch(word);
                    const PlainBreakdown plain(*store, kind, *given, path, word);
                    EXPECT_EQ(page.listItems().toList(), plain.listed);
                    EXPECT_EQ(sumsOf(page), plain.groups);
                    qint64 listed = 0;
                    for (const ReportItem& item : plain.listed)
                        listed += item.amountCents;
                    EXPECT_EQ(page.listTotal(), listed);
                }
            }
        }
    }
}

// What a page shows of a breakdown: its list, its groups either way and its totals.
QStringList shown(const SpendingBreakdown& page)
{
    const auto figure = [](std::optional<qint64> cents) {
        return cents ? QString::number(*cents) : QStringLiteral("too large");
    };
    QStringList texts = sumsOf(page);
    texts << page.path().join(u':') << figure(page.totalCents()) << figure(page.listTotal())
          << QString::number(page.listItems().size());
    for (qsizetype i = 0; i < page.listItems().size(); ++i)
        texts << QString::number(page.listItems().position(i));
    return texts;
}

// A period of a big book with as many items as a big book's: a few categories, income among them,
// over a year and a half of days.
ReportItems manyItems(qsizetype count)
{
    static const char* const categories[]
        = {"Food:Groceries", "Food", "Salary", "Fun", "", "Car:Fuel", "Gifts"};
    ReportItems list;
    list.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        ReportItem item;
        item.txnID = 1 + i;
        item.date = QDate(2024, 1, 1).addDays(i % 540).toString(Qt::ISODate);
        item.category = QString::fromLatin1(categories[i % 7]);
        item.amountCents = (i % 5 == 0 ? 1 : -1) * (100 + i % 997);
        item.payee = QStringLiteral("Payee %1").arg(i % 31);
        item.account = QStringLiteral("Checking");
        list.append(item);
    }
    return list;
}

// A big book's long period is broken down beside the window: nothing is at hand until it is
// worked out, and then it is what a breakdown at once gives; another level, search or state of
// the file asked for meanwhile is worked out again.
TEST_F(SpendingOfABook, ABigPeriodIsBrokenDownBesideTheWindow)
{
    sql("INSERT INTO categories(name, is_income) VALUES ('Salary', 1), ('Food', 0)");
    const qint64 checking = makeAccount("Checking");
    // A row far along the ids: a book of that many rows is worked out beside the window.
    test::addRow(*store->db(), {.account = checking, .date = "2024-05-02", .cents = -100});
    test::addRow(*store->db(), {.account = checking, .date = "2010-01-01", .cents = -100});
    sql("UPDATE transactions SET id = 300000 WHERE date = '2010-01-01'");
    store->reload();
    ReportItems items = manyItems(BreakdownAtHand::besideItems + 20000);

    QSignalSpy over(&besideReadings(), &BesideReadings::finished);
    BreakdownAtHand atHand;
    const auto inOnceWorkedOut = [&](const SpendingBreakdown& wanted, const QString& key) {
        std::optional<SpendingBreakdown> worked;
        while (!(worked = atHand.breakdown(*store, wanted, items, true, key)))
            EXPECT_TRUE(over.wait(20000));
        return *worked;
    };
    const auto atOnce = [&](const SpendingBreakdown& wanted) {
        SpendingBreakdown page = wanted;
        page.setPeriodItems(*store, items, true);
        return page;
    };
    for (const ReportKind kind : {ReportKind::spending, ReportKind::income}) {
        SpendingBreakdown wanted(kind);
        EXPECT_FALSE(atHand.breakdown(*store, wanted, items, true, "one").has_value());
        EXPECT_EQ(shown(inOnceWorkedOut(wanted, "one")), shown(atOnce(wanted)));

        // A level and a search asked for while the top level is worked out.
        EXPECT_FALSE(atHand.breakdown(*store, wanted, items, true, "one").has_value());
        wanted.setPath({kind == ReportKind::spending ? "Food" : "Salary"});
        wanted.setSearch("payee 1");
        EXPECT_EQ(shown(inOnceWorkedOut(wanted, "one")), shown(atOnce(wanted)));

        // Items changed meanwhile come with a key of their own.
        EXPECT_FALSE(atHand.breakdown(*store, wanted, items, true, "one").has_value());
        ReportItem replaced;
        replaced.txnID = 2;
        replaced.date = "2025-06-01";
        replaced.category = "Food";
        replaced.amountCents = -5000;
        items.replaceTransactions({1, 2, 3}, ReportItems {replaced});
        EXPECT_EQ(shown(inOnceWorkedOut(wanted, "two")), shown(atOnce(wanted)));
        EXPECT_FALSE(atHand.underway());
    }
    // A short list is worked out at once.
    const ReportItems few = manyItems(50);
    const SpendingBreakdown top(ReportKind::spending);
    const std::optional<SpendingBreakdown> worked = atHand.breakdown(*store, top, few, false, "three");
    ASSERT_TRUE(worked.has_value());
    SpendingBreakdown page = top;
    page.setPeriodItems(*store, few, false);
    EXPECT_EQ(shown(*worked), shown(page));
    // The news of a reading that ended since, still on its way, belongs to this test.
    QCoreApplication::processEvents();
}

// Lines 0..4; 1 and 2 are two split lines of one transaction.
QList<ReportItem> listed()
{
    QList<ReportItem> list = items({{"2024-05-05", "A", -1}, {"2024-05-04", "B", -2}, {"2024-05-04", "C", -3},
        {"2024-05-03", "D", -4}, {"2024-05-02", "E", -5}});
    list[2].txnID = list[1].txnID;
    list[1].isSplit = list[2].isSplit = true;
    return list;
}

QList<int> positions(const QList<ReportItem>& list, const SpendingSelection& selection)
{
    QList<int> out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (selection.contains(list.at(i)))
            out << int(i);
    }
    return out;
}

TEST(SpendingSelection, ClicksWithShiftAndCommand)
{
    const QList<ReportItem> list = listed();
    SpendingSelection selection;
    selection.click(list, list[3], true, false); // Shift with nothing to start from: a plain click
    EXPECT_EQ(positions(list, selection), QList<int>({3}));
    selection.click(list, list[0], true, false);
    EXPECT_EQ(positions(list, selection), QList<int>({0, 1, 2, 3}));
    selection.click(list, list[4], true, true); // the anchor stays at 3; Shift wins over Command
    EXPECT_EQ(positions(list, selection), QList<int>({3, 4}));
    selection.click(list, list[4], false, true); // Command takes it out and makes it the anchor
    EXPECT_EQ(positions(list, selection), QList<int>({3}));
    selection.click(list, list[2], true, false);
    EXPECT_EQ(positions(list, selection), QList<int>({2, 3, 4}));
    selection.click(list, list[1], false, false);
    EXPECT_EQ(positions(list, selection), QList<int>({1}));
}

TEST(SpendingSelection, StaysWithItsTransactionsWhenTheListIsLoadedAgain)
{
    QList<ReportItem> list = listed();
    SpendingSelection selection;
    selection.click(list, list[3], false, false);
    // A reload numbers the lines anew, and a new transaction comes first.
    QList<ReportItem> reloaded = items({{"2024-05-06", "New", -9}}) + list;
    for (qsizetype i = 0; i < reloaded.size(); ++i)
        reloaded[i].id = int(i);
    reloaded[0].txnID = 999;
    selection.keepListed(reloaded);
    EXPECT_EQ(positions(reloaded, selection), QList<int>({4}));
    EXPECT_EQ(SpendingRowTexts::txnIDs(selection.selectedItems(reloaded)), QList<qint64>({list[3].txnID}));

    // Lines that leave the list leave the selection.
    reloaded.removeAt(4);
    selection.keepListed(reloaded);
    EXPECT_TRUE(selection.isEmpty());
}

TEST(SpendingSelection, TargetsAndTheirTexts)
{
    const QList<ReportItem> list = listed();
    SpendingSelection selection;
    selection.click(list, list[1], false, false);
    selection.click(list, list[2], false, true);
    // Two split lines of one transaction are one transaction.
    const QList<ReportItem> splitTargets = selection.targets(list, list[2]);
    EXPECT_EQ(splitTargets.size(), 2);
    EXPECT_EQ(SpendingRowTexts::txnIDs(splitTargets).size(), 1);
    // A row outside the selection acts alone.
    EXPECT_EQ(selection.targets(list, list[4]).size(), 1);
    EXPECT_EQ(selection.targets(list, list[4]).first().txnID, list[4].txnID);

    const struct {
        qsizetype n;
        const char* command;
        const char* title;
        const char* menu;
    } cases[] = {
        {1, "Delete Transaction", "Delete this transaction?", "Set Status of Selected Transaction to"},
        {2, "Delete 2 Transactions", "Delete 2 transactions?", "Set Status of Selected Transactions to"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpendingRowTexts::deleteCommand(c.n), QString::fromUtf8(c.command));
        EXPECT_EQ(SpendingRowTexts::confirmTitle(c.n), QString::fromUtf8(c.title));
        EXPECT_EQ(SpendingRowTexts::statusMenu(c.n), QString::fromUtf8(c.menu));
    }
    EXPECT_TRUE(SpendingRowTexts::confirmMessage(2).endsWith(QStringLiteral("This cannot be undone.")));
}

} // namespace
