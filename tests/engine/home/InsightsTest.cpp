#include "home/Insights.h"
#include "database/BesideReading.h"

#include "accounts/AccountManagement.h"
#include "core/DateUtil.h"
#include "database/Database.h"
#include "home/InsightDismissals.h"
#include "prefs/AppSettings.h"
#include "store/AppStore.h"

#include "support/TxnFixture.h"

#include <QSignalSpy>

#include <algorithm>
#include <functional>

using namespace vesmor;

namespace {

// Today is 2024-05-15 (TxnFixture).
class Insights : public test::TxnFixture {
protected:
    void SetUp() override
    {
        TxnFixture::SetUp();
        checking = makeAccount("Checking");
        savings = makeAccount("Savings");
    }
    void TearDown() override
    {
        AppSettings::remove(QStringLiteral("smartInsights"));
        AppSettings::remove(QStringLiteral("currencyCode"));
        TxnFixture::TearDown();
    }

    // Four monthly payments, the newest on 2024-05-01.
    void monthly(qint64 account, const QString& payee, const QStringList& spellings = {})
    {
        const QStringList days {"2024-02-01", "2024-03-01", "2024-04-01", "2024-05-01"};
        for (qsizetype i = 0; i < days.size(); ++i)
            makeTxn(account, days.at(i), -4500, spellings.value(i, payee));
    }

    void schedulePayee(qint64 account, const QString& payee)
    {
        store->db()->run("INSERT INTO scheduled(account_id, payee, amount_cents, freq, start_date) VALUES "
                         "(?, ?, -4500, 'Monthly', '2024-06-01')",
            {account, payee});
    }

    QStringList ids()
    {
        QStringList found;
        for (const Insight& insight : insights(*store))
            found << insight.id;
        return found;
    }

    qint64 checking = 0;
    qint64 savings = 0;
};

TEST_F(Insights, GroupsByAccountAndPayeeWhateverTheLetterCase)
{
    monthly(checking, "Netflix", {"NETFLIX", "netflix", "Netflix", "NetFlix"});
    monthly(savings, "Netflix");
    const QList<Insight> found = insights(*store);
    ASSERT_EQ(found.size(), 2);
    for (const Insight& insight : found)
        EXPECT_EQ(insight.kind, InsightKind::recurring);
    const auto inChecking = std::find_if(
        found.cbegin(), found.cend(), [this](const Insight& i) { return i.accountID == checking; });
    ASSERT_NE(inChecking, found.cend());
    EXPECT_EQ(inChecking->id, QStringLiteral("recur|%1|netflix").arg(checking));
    EXPECT_EQ(inChecking->payee, "NetFlix"); // as the newest line spells it
    EXPECT_EQ(inChecking->accountName, "Checking");
}

TEST_F(Insights, ReadsOnlyTheUsersOwnDatedPaymentsOfTheLastTwoYears)
{
    const qint64 brokerage = makeAccount("Brokerage", "investment");
    const qint64 inWindow = makeTxn(checking, "2024-05-10", -100, "Cafe");
    const qint64 firstDay = makeTxn(checking, "2022-05-15", -100, "Cafe");
    const qint64 today = makeTxn(savings, "2024-05-15", -100, "Cafe");
    makeTxn(checking, "2022-05-14", -100, "Cafe");
    makeTxn(checking, "2024-05-16", -100, "Cafe");
    makeTxn(checking, "2024-05-10", -100, "");
    makeTxn(brokerage, "2024-05-10", -100, "Cafe");
    const qint64 transfer = makeTxn(checking, "2024-05-10", -100, "Cafe");
    sql(QStringLiteral("UPDATE transactions SET transfer_account = 'Savings' WHERE id = %1").arg(transfer));
    // A day text that cannot be read takes no part, rather than counting as today.
    makeTxn(checking, "2024-05-0x", -100, "Cafe");
    makeTxn(checking, "2024-02-30", -100, "Cafe");

    QList<qint64> read;
    for (const InsightLine& line : insightLines(*store))
        read << line.id;
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, (QList<qint64> {inWindow, firstDay, today}));
}

TEST_F(Insights, ASchedulePutsAsideOnlyTheSuggestionToScheduleItsOwnGroup)
{
    monthly(checking, "Gym");
    makeTxn(checking, "2024-05-02", -4500, "Gym"); // a duplicate of the newest payment
    monthly(savings, "Gym");
    schedulePayee(checking, "GYM");

    EXPECT_TRUE(ids().contains(QStringLiteral("recur|%1|gym").arg(savings)));
    EXPECT_FALSE(ids().contains(QStringLiteral("recur|%1|gym").arg(checking)));
    const InsightSummary summary = insightSummary(*store);
    EXPECT_EQ(summary, (InsightSummary {1, 0, 0, 1}));
    EXPECT_EQ(summary.total(), 2);
}

TEST_F(Insights, AnIgnoredInsightStaysHiddenUntilTheIgnoredOnesAreBroughtBack)
{
    monthly(checking, "Gym");
    makeTxn(checking, "2024-05-02", -4500, "Gym");
    const QStringList before = ids();
    ASSERT_EQ(before.size(), 2);
    const QString recurring = QStringLiteral("recur|%1|gym").arg(checking);
    ASSERT_TRUE(before.contains(recurring));

    const int revision = store->revision();
    EXPECT_TRUE(dismissInsight(*store, recurring));
    EXPECT_EQ(store->revision(), revision + 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM insight_dismissals WHERE dismissed = '2024-05-15'"), 1);
    EXPECT_EQ(dismissedInsights(*store), QSet<QString> {recurring});
    EXPECT_EQ(dismissedInsightCount(*store), 1);
    QStringList others = before;
    others.removeAll(recurring);
    EXPECT_EQ(ids(), others);

    // Ignoring again replaces the row.
    EXPECT_TRUE(dismissInsight(*store, recurring));
    EXPECT_EQ(dismissedInsightCount(*store), 1);

    EXPECT_TRUE(restoreDismissedInsights(*store));
    EXPECT_EQ(store->revision(), revision + 3);
    EXPECT_EQ(dismissedInsightCount(*store), 0);
    EXPECT_EQ(ids(), before);
}

TEST_F(Insights, AFailedIgnoreIsReportedAndChangesNothing)
{
    monthly(checking, "Gym");
    sql("DROP TABLE insight_dismissals");
    const int revision = store->revision();
    const QList<std::function<bool()>> writes {[this] { return dismissInsight(*store, "recur|1|gym"); },
        [this] { return restoreDismissedInsights(*store); }};
    for (const auto& write : writes) {
        EXPECT_FALSE(write());
        EXPECT_EQ(store->revision(), revision);
        ASSERT_TRUE(store->errorMessage());
        EXPECT_TRUE(store->errorMessage()->contains("insight_dismissals"))
            << store->errorMessage()->toStdString();
        store->setErrorMessage(std::nullopt);
    }
    // Without the table nothing counts as ignored and every finding shows.
    EXPECT_EQ(dismissedInsightCount(*store), 0);
    EXPECT_EQ(insights(*store).size(), 1);
}

TEST_F(Insights, SmartInsightsOffFindsNothingButStillCountsTheIgnored)
{
    monthly(checking, "Gym");
    ASSERT_TRUE(dismissInsight(*store, QStringLiteral("price|1")));
    AppSettings::setValue(QStringLiteral("smartInsights"), false);
    EXPECT_TRUE(insights(*store).isEmpty());
    EXPECT_EQ(insightSummary(*store), InsightSummary {});
    EXPECT_EQ(dismissedInsightCount(*store), 1);
}

TEST_F(Insights, WithoutAFileThereIsNothing)
{
    monthly(checking, "Gym");
    store->setDatabase(nullptr);
    EXPECT_TRUE(insights(*store).isEmpty());
    EXPECT_TRUE(insightLines(*store).isEmpty());
    EXPECT_EQ(dismissedInsightCount(*store), 0);
    EXPECT_FALSE(dismissInsight(*store, QStringLiteral("recur|1|gym")));
}

TEST_F(Insights, NewestFirstThenByPayeeFromTheGreatestText)
{
    for (const auto& [day, payee] : QList<std::pair<QString, QString>> {{"2024-04-30", "Zebra"},
             {"2024-04-30", "apple"}, {"2024-05-03", "a"}, {"2024-04-29", "x"}, {"2024-05-03", "b"}}) {
        makeTxn(checking, day, -700, payee);
        makeTxn(checking, day, -700, payee);
    }
    QStringList payees;
    for (const Insight& insight : insights(*store))
        payees << insight.payee;
    EXPECT_EQ(payees, (QStringList {"b", "a", "apple", "Zebra", "x"}));
}

TEST_F(Insights, OneGroupsFindingsKeepTheDetectorsOrder)
{
    // Three steady payments, then a dearer one only two days after the one before: a price change
    // and an unusual repeat of the same line.
    for (const char* day : {"2024-02-01", "2024-03-01", "2024-04-01"})
        makeTxn(checking, day, -4500, "Gym");
    const qint64 newest = makeTxn(checking, "2024-04-03", -5000, "Gym");
    EXPECT_EQ(ids(),
        (QStringList {QStringLiteral("price|%1").arg(newest), QStringLiteral("repeat|%1").arg(newest)}));
}

// The list is handed out again while nothing it depends on has changed: each of these changes must
// show on the very next call, whether or not it raised the revision.
TEST_F(Insights, EveryChangeShowsOnTheNextCall)
{
    monthly(checking, "Gym");
    const QString recurring = QStringLiteral("recur|%1|gym").arg(checking);
    const auto titles = [this] {
        QStringList found;
        for (const Insight& insight : insights(*store))
            found << insight.title;
        return found;
    };
    ASSERT_EQ(ids(), QStringList {recurring});

    const qint64 second = makeTxn(checking, "2024-05-02", -4500, "Gym"); // no revision raised
    EXPECT_EQ(ids().size(), 2);
    sql(QStringLiteral("DELETE FROM transactions WHERE id = %1").arg(second));
    EXPECT_EQ(ids(), QStringList {recurring});

    ASSERT_TRUE(dismissInsight(*store, recurring));
    EXPECT_TRUE(ids().isEmpty());
    ASSERT_TRUE(restoreDismissedInsights(*store));
    EXPECT_EQ(ids(), QStringList {recurring});

    schedulePayee(checking, "Gym");
    EXPECT_TRUE(ids().isEmpty());
    sql("DELETE FROM scheduled");
    EXPECT_EQ(ids(), QStringList {recurring});

    ASSERT_TRUE(titles().value(0).contains(QStringLiteral("$45.00")));
    AppSettings::setValue(QStringLiteral("currencyCode"), QStringLiteral("EUR"));
    EXPECT_FALSE(titles().value(0).contains(QStringLiteral("$45.00")));
    AppSettings::remove(QStringLiteral("currencyCode"));

    AppSettings::setValue(QStringLiteral("smartInsights"), false);
    EXPECT_TRUE(ids().isEmpty());
    AppSettings::setValue(QStringLiteral("smartInsights"), true);
    EXPECT_EQ(ids(), QStringList {recurring});

    // 75 days after the newest payment a monthly one is no longer current; at midnight of the
    // 75th day it still is.
    DateUtil::setClockForTesting([] { return QDateTime(QDate(2024, 7, 15), QTime(12, 0)); });
    EXPECT_TRUE(ids().isEmpty());
    DateUtil::setClockForTesting([] { return QDate(2024, 7, 15).startOfDay(); });
    EXPECT_EQ(ids(), QStringList {recurring});
}

TEST_F(Insights, WhatARollbackTookBackIsGoneOnTheNextCall)
{
    monthly(checking, "Gym");
    ASSERT_EQ(ids().size(), 1);
    sql("BEGIN");
    makeTxn(checking, "2024-05-02", -4500, "Gym");
    EXPECT_EQ(ids().size(), 2);
    sql("ROLLBACK");
    EXPECT_EQ(ids().size(), 1);
}

TEST_F(Insights, AFileOpenedAgainIsReadAfresh)
{
    monthly(checking, "Gym");
    ASSERT_EQ(ids().size(), 1);
    const QString file = path(QStringLiteral("Books.vsm"));
    store->setDatabase(nullptr);
    Database(file).run("INSERT INTO transactions(account_id, date, payee, amount_cents) VALUES (?, ?, ?, ?)",
        {checking, QStringLiteral("2024-05-02"), QStringLiteral("Gym"), qint64(-4500)});
    store->setDatabase(std::make_unique<Database>(file));
    EXPECT_EQ(ids().size(), 2);
}

// A book big enough to be read in ranges of days side by side gives what one pass gives: the same
// lines in the same order, and the same findings in the same order, where two accounts' findings
// on one day and payee keep the order their groups were first read in.
TEST_F(Insights, ReadInRangesOfDaysTheBookGivesWhatOnePassGives)
{
    for (const char* day : {"2022-05-15", "2022-06-07", "2022-06-08", "2023-11-30"})
        makeTxn(savings, day, -4500, "Gym");
    for (const char* day : {"2023-12-01", "2024-01-01", "2024-02-01", "2024-03-01", "2024-04-01"}) {
        makeTxn(checking, day, -4500, "Gym");
        makeTxn(savings, day, -4500, "GYM");
    }
    for (int month = 1; month <= 24; ++month)
        makeTxn(checking, QDate(2022, 5, 20).addMonths(month).toString(Qt::ISODate), -1200 - month, "Power");
    makeTxn(checking, "2024-05-15", -900, "Cafe");
    makeTxn(checking, "2024-05-15", -900, "Cafe");
    makeTxn(savings, "2024-05-15", -900, "cafe");
    makeTxn(savings, "2024-05-15", -900, "cafe");
    makeTxn(checking, "2024-05-16", -900, "Cafe");
    // An old row far along the ids: a book of that many rows is read by reader threads.
    const qint64 old = makeTxn(checking, "2010-01-01", -100, "Cafe");
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));

    const auto linesRead = [this] {
        QStringList lines;
        for (const InsightLine& line : insightLines(*store))
            lines
                << QStringLiteral("%1 %2 %3 %4").arg(line.id).arg(line.accountID).arg(line.date, line.payee);
        return lines;
    };
    const auto found = [this] {
        QStringList all;
        for (const Insight& insight : insights(*store))
            all << QStringLiteral("%1 %2 %3").arg(insight.id, insight.date, insight.payee);
        return all;
    };
    const QStringList rangedLines = linesRead();
    const QStringList rangedFound = found();
    QStringList onePassLines;
    QStringList onePassFound;
    {
        // Inside a transaction no other connection may read: the window is read in one pass.
        Database::Transaction transaction(*store->db());
        onePassLines = linesRead();
        onePassFound = found();
    }
    EXPECT_EQ(rangedLines.size(), 4 + 10 + 23 + 4);
    EXPECT_EQ(rangedLines, onePassLines);
    ASSERT_GE(rangedFound.size(), 4);
    EXPECT_EQ(rangedFound, onePassFound);
}

// After a change the insights are worked out again only for the groups it touched: each list
// must be the one a reading of the whole window gives (inside a transaction the window is always
// read whole, and what is read there is neither kept nor taken).
TEST_F(Insights, AfterEachChangeTheListIsTheOneAWholeReadingGives)
{
    const auto described = [this] {
        QStringList all;
        for (const Insight& insight : insights(*store))
            all << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(insight.id, insight.date, insight.payee, insight.accountName, insight.title,
                           insight.detail);
        return all;
    };
    const auto wholeReading = [&] {
        Database::Transaction transaction(*store->db());
        return described();
    };
    monthly(checking, "Gym");
    monthly(savings, "gym");
    for (int month = 1; month <= 10; ++month)
        makeTxn(checking, QDate(2023, 7, 20).addMonths(month).toString(Qt::ISODate), -1200, "Power");
    const qint64 cafe = makeTxn(checking, "2024-05-10", -900, "Cafe");
    makeTxn(checking, "2024-05-11", -900, "Cafe");
    const qint64 oldGym = makeTxn(checking, "2021-01-01", -4500, "Gym");
    const qint64 newestPower = makeTxn(checking, "2024-05-20", -1200, "Power");
    const qint64 newestGym = scalar("SELECT MAX(id) FROM transactions WHERE payee = 'Gym'");

    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"a payment's payee renamed into another group",
            [&] {
                sql(QStringLiteral("UPDATE transactions SET payee = 'Power' WHERE id = %1").arg(newestGym));
            }},
        {"a duplicate entered", [&] { makeTxn(checking, "2024-05-12", -900, "Cafe"); }},
        {"a payment entered before its group's latest",
            [&] { makeTxn(checking, "2024-05-09", -900, "Cafe"); }},
        {"a payment removed",
            [&] { sql(QStringLiteral("DELETE FROM transactions WHERE id = %1").arg(cafe)); }},
        {"an old payment moved into the window",
            [&] {
                sql(QStringLiteral("UPDATE transactions SET date = '2024-05-01' WHERE id = %1").arg(oldGym));
            }},
        {"a payment moved out of the window",
            [&] {
                sql(QStringLiteral("UPDATE transactions SET date = '2020-05-01' WHERE id = %1").arg(oldGym));
            }},
        {"a new price",
            [&] {
                sql(QStringLiteral("UPDATE transactions SET amount_cents = -1500 WHERE id = %1")
                        .arg(newestPower));
            }},
        {"a payment moved to the other account",
            [&] {
                sql(QStringLiteral("UPDATE transactions SET account_id = %1 WHERE id = %2")
                        .arg(savings)
                        .arg(newestPower));
            }},
        {"a series scheduled", [&] { schedulePayee(checking, "Power"); }},
        {"a finding ignored", [&] { ASSERT_TRUE(dismissInsight(*store, insights(*store).value(0).id)); }},
        {"a new payee paid first of all",
            [&] {
                for (const char* day : {"2022-05-16", "2024-03-03", "2024-04-03", "2024-05-03"})
                    makeTxn(savings, day, -3000, "Aardvark");
            }},
        {"a transfer entered",
            [&] {
                makeTxn(checking, "2024-05-13", -900, "Cafe");
                sql("UPDATE transactions SET transfer_account = 'Savings' WHERE id = (SELECT MAX(id) FROM "
                    "transactions)");
            }},
        {"an account's row written unchanged",
            [&] {
                sql(QStringLiteral("UPDATE accounts SET name = name, kind = kind WHERE id = %1")
                        .arg(savings));
            }},
        {"an account renamed",
            [&] {
                ASSERT_TRUE(updateAccount(
                    *store, savings, "Reserve", AccountKind::checking, accountDetails(*store, savings)));
            }},
        {"an account made one whose balance is valued",
            [&] {
                sql(QStringLiteral("UPDATE accounts SET kind = 'investment' WHERE id = %1").arg(savings));
            }},
    };
    ASSERT_FALSE(described().isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // A new revision, so that this call reads the window again and keeps what it read:
        // the next call brings that up to date.
        store->bumpRevision();
        described();
        c.make();
        const QStringList afterChange = described();
        EXPECT_EQ(afterChange, wholeReading());
    }
}

// On a big book the window is read beside the calling thread. Nothing is at hand until its lines
// are in, asking again meanwhile starts no second reading, and the list then is the one a whole
// reading gives, with the changes made while it was read.
TEST_F(Insights, ABigBookIsReadBesideAndWhatChangedMeanwhileCounts)
{
    const auto described = [](const QList<Insight>& found) {
        QStringList all;
        for (const Insight& insight : found)
            all << QStringLiteral("%1|%2|%3|%4").arg(insight.id, insight.date, insight.payee, insight.detail);
        return all;
    };
    monthly(checking, "Gym");
    for (int month = 1; month <= 10; ++month)
        makeTxn(checking, QDate(2023, 7, 20).addMonths(month).toString(Qt::ISODate), -1200, "Power");
    // An old row far along the ids: a book of that many rows is read beside.
    const qint64 old = makeTxn(checking, "2010-01-01", -100, "Cafe");
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));

    QSignalSpy read(&besideReadings(), &BesideReadings::finished);
    EXPECT_FALSE(insightsAtHand(*store).has_value());
    // Asked again, the reading is waited for, or taken in when a tiny book's is over already.
    insightSummaryAtHand(*store);
    // Made after the reading started, whether or not it has finished by now.
    makeTxn(checking, "2024-05-12", -900, "Cafe");
    makeTxn(checking, "2024-05-12", -900, "Cafe");
    ASSERT_TRUE(read.wait(20000));
    EXPECT_EQ(read.size(), 1);

    const std::optional<QList<Insight>> atHand = insightsAtHand(*store);
    ASSERT_TRUE(atHand.has_value());
    QList<Insight> whole;
    {
        Database::Transaction transaction(*store->db());
        whole = insights(*store);
    }
    EXPECT_EQ(described(*atHand), described(whole));
    EXPECT_TRUE(std::any_of(atHand->cbegin(), atHand->cend(),
        [](const Insight& insight) { return insight.kind == InsightKind::duplicate; }));
    EXPECT_EQ(insightSummaryAtHand(*store)->total(), whole.size());
}

// Lines read beside from a file closed meanwhile are not taken for those of the file open now.
TEST_F(Insights, LinesReadBesideOfAFileClosedMeanwhileAreNotTaken)
{
    monthly(checking, "Gym");
    const qint64 old = makeTxn(checking, "2010-01-01", -100, "Cafe");
    sql(QStringLiteral("UPDATE transactions SET id = 300000 WHERE id = %1").arg(old));
    const QString other = path(QStringLiteral("Other.vsm"));
    sql(QStringLiteral("VACUUM INTO '%1'").arg(other));
    Database(other).run("DELETE FROM transactions WHERE payee = 'Gym'");

    QSignalSpy read(&besideReadings(), &BesideReadings::finished);
    EXPECT_FALSE(insightsAtHand(*store).has_value());
    store->setDatabase(std::make_unique<Database>(other));
    ASSERT_TRUE(read.wait(20000));
    std::optional<QList<Insight>> atHand = insightsAtHand(*store);
    // The other file is as big: its own reading beside comes next.
    if (!atHand) {
        ASSERT_TRUE(read.wait(20000));
        atHand = insightsAtHand(*store);
    }
    ASSERT_TRUE(atHand.has_value());
    EXPECT_TRUE(atHand->isEmpty());
}

} // namespace
