/*
 * Checks how a report configuration gets its defaults, its date caption, its JSON form and its
 * equality. The defaults are compared with a table of report types, and the later tests start from
 * one configuration with its fields filled in and change a single thing at a time. Round trips
 * through JSON are judged by operator==, so the equality test also supports them. The clock is
 * held at 15 May 2024 because default custom dates, relative ranges and unreadable days are worked
 * out from today.
 */
#include "reports/ReportConfig.h"

#include "support/FixedClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

class ReportConfigTest : public ::testing::Test {
protected:
    // As a member it is in place before a test body runs, so configurations made there already see
    // this day.
    test::FixedClock clock {QDateTime(QDate(2024, 5, 15), QTime(12, 0))};
};

TEST_F(ReportConfigTest, BuiltInConfigurationsFollowTheCatalogue)
{
    struct Case {
        ReportType type;
        const char* raw;
        const char* title;
        const char* dateRaw;
        bool transactionFilters;
    };
    // Rows stand in the order of ReportTypes::all(), because the loop compares the two position by
    // position. The last column is false for the two reports on account balances, which take no
    // transaction filters.
    const Case cases[] = {
        {ReportType::accountsSummary, "accountsSummary", "Accounts Summary", "All Dates", false},
        {ReportType::categorySummary, "categorySummary", "Category Summary", "Year to Date", true},
        {ReportType::lastMonth, "lastMonth", "Last Month", "Last Month", true},
        {ReportType::netWorthOverTime, "netWorthOverTime", "Net Worth Over Time", "Last 12 Months", false},
        {ReportType::payeeSummary, "payeeSummary", "Payee Summary", "Year to Date", true},
        {ReportType::spendingCloud, "spendingCloud", "Spending Cloud", "Year to Date", true},
        {ReportType::spendingOverTime, "spendingOverTime", "Spending Over Time", "Last 12 Months", true},
        {ReportType::taxSchedule, "taxSchedule", "Tax Schedule", "Last Year", true},
        {ReportType::thisMonth, "thisMonth", "This Month", "This Month", true},
    };
    // An assertion, not an expectation, since the loop below would read past the end of a shorter
    // catalogue.
    ASSERT_EQ(ReportTypes::all().size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(ReportTypes::all().at(qsizetype(i)), c.type);
        EXPECT_EQ(ReportTypes::rawValue(c.type), c.raw);
        EXPECT_EQ(ReportTypes::fromRaw(c.raw), c.type);
        EXPECT_EQ(ReportTypes::usesTransactionFilters(c.type), c.transactionFilters) << c.raw;
        const ReportConfig config = ReportConfig::forType(c.type);
        EXPECT_EQ(config.title, c.title);
        EXPECT_EQ(config.dateRaw, QString::fromUtf8(c.dateRaw));
        EXPECT_FALSE(config.savedID);
        EXPECT_FALSE(config.accountIDs);
        // The custom range is filled with the year up to today even when another date option is
        // chosen.
        EXPECT_EQ(config.customFrom, "2023-05-15");
        EXPECT_EQ(config.customTo, "2024-05-15");
        EXPECT_EQ(config.period, "month");
        EXPECT_TRUE(config.categories.isEmpty() && config.tags.isEmpty() && config.payees.isEmpty());
        EXPECT_FALSE(config.includeHidden || config.tagMatchAll);
    }
    // Raw names are matched with their case.
    EXPECT_FALSE(ReportTypes::fromRaw("CategorySummary"));
}

TEST_F(ReportConfigTest, RangeCaptions)
{
    struct Case {
        const char* dateRaw;
        const char* from;
        const char* to;
        const char* caption;
    };
    // A date option that is not recognised is captioned as all dates. For custom dates the two
    // days are put in order first, and a text that is no ISO day is replaced by today before that.
    const Case cases[] = {
        {"All Dates", "", "", "All dates"},
        {"No Such Option", "", "", "All dates"},
        {"Custom Dates\u2026", "2024-01-01", "2024-12-31", "1/1/24 \u2013 12/31/24"},
        {"Custom Dates\u2026", "2024-03-05", "2024-03-05", "3/5/24 \u2013 3/5/24"},
        // A custom range given backwards still reads from the earlier day.
        {"Custom Dates\u2026", "2024-12-31", "2024-01-01", "1/1/24 \u2013 12/31/24"},
        // Another layout of a day is no day: it reads as today.
        {"Custom Dates\u2026", "03/01/2024", "2024-05-20", "5/15/24 \u2013 5/20/24"},
        {"This Month", "", "", "5/1/24 \u2013 5/31/24"},
        {"Year to Date", "", "", "1/1/24 \u2013 5/15/24"},
    };
    for (const Case& c : cases) {
        ReportConfig config = ReportConfig::forType(ReportType::categorySummary);
        config.dateRaw = QString::fromUtf8(c.dateRaw);
        config.customFrom = c.from;
        config.customTo = c.to;
        EXPECT_EQ(config.rangeText(), QString::fromUtf8(c.caption)) << c.dateRaw << " " << c.from;
    }
    ReportConfig config;
    config.dateRaw = "Nonsense";
    EXPECT_EQ(config.dateOption(), DateOption::all);
    config.setDateOption(DateOption::last90);
    EXPECT_EQ(config.dateRaw, "Last 90 Days");
    // A day has to exist, not just have the right layout: 29 February is read in 2024, but in 2023
    // it falls back to today.
    EXPECT_EQ(ReportConfig::parse("2024-02-29"), QDate(2024, 2, 29));
    EXPECT_EQ(ReportConfig::parse("2023-02-29"), QDate(2024, 5, 15));
}

ReportConfig everyFieldSet()
{
    ReportConfig config = ReportConfig::forType(ReportType::spendingOverTime);
    config.savedID = 7;
    config.title = "Trips \u2014 2024";
    config.dateRaw = "Custom Dates\u2026";
    config.customFrom = "2024-01-01";
    config.customTo = "2024-06-30";
    // The second id is two to the power of 53 plus one, the first whole number a double cannot
    // hold. If JSON carried it as a double it would come back one lower.
    config.accountIDs = QList<qint64> {3, 9007199254740993LL};
    config.includeHidden = true;
    config.categories = {"Travel", "Food:Dining"};
    // The blanks around this tag belong to the data and must survive writing and reading.
    config.tags = {" Work ", "trip"};
    config.tagMatchAll = true;
    config.payees = {"Air Line"};
    config.period = "quarter";
    return config;
}

TEST_F(ReportConfigTest, JsonKeepsEveryFieldExactly)
{
    const ReportConfig config = everyFieldSet();
    EXPECT_EQ(ReportConfig::fromJson(config.toJson()), config);

    // Passing false leaves out savedID, while the default keeps it, as the round trip above needs.
    // QJsonObject gives its keys in sorted order, so the list does not show the order of writing.
    const QJsonObject object = QJsonDocument::fromJson(config.toJson(false)).object();
    EXPECT_EQ(object.keys(),
        QStringList({"accountIDs", "categories", "customFrom", "customTo", "dateRaw", "includeHidden",
            "payees", "period", "tagMatchAll", "tags", "title", "type"}));
    EXPECT_EQ(object.value("type").toString(), "spendingOverTime");

    // No account list and an empty one are different choices. The first leaves the key out of the
    // JSON, the second writes an empty array and must come back as a list that is present but
    // empty.
    ReportConfig all = config;
    all.accountIDs.reset();
    EXPECT_FALSE(QJsonDocument::fromJson(all.toJson()).object().contains("accountIDs"));
    ReportConfig none = config;
    none.accountIDs = QList<qint64>();
    const std::optional<ReportConfig> readBack = ReportConfig::fromJson(none.toJson());
    ASSERT_TRUE(readBack && readBack->accountIDs);
    EXPECT_TRUE(readBack->accountIDs->isEmpty());
}

TEST_F(ReportConfigTest, ReadingIsStrict)
{
    const QJsonObject good = everyFieldSet().toJsonObject();
    // Changes one key in a copy of a good object, so a refusal can only come from that key. An
    // undefined value stands for removing it.
    const auto with = [&good](const QString& key, const QJsonValue& value) {
        QJsonObject object = good;
        if (value.isUndefined())
            object.remove(key);
        else
            object.insert(key, value);
        return ReportConfig::fromJsonObject(object);
    };
    // Every required key missing, or null, or of another type, spoils the whole configuration.
    for (const QString& key : QStringList {"type", "title", "dateRaw", "customFrom", "customTo",
             "includeHidden", "categories", "tags", "tagMatchAll", "payees", "period"}) {
        EXPECT_FALSE(with(key, QJsonValue::Undefined)) << key.toStdString();
        EXPECT_FALSE(with(key, QJsonValue::Null)) << key.toStdString();
        // A number is the wrong type for each of the required keys, so one value serves them all.
        EXPECT_FALSE(with(key, 12)) << key.toStdString();
    }
    EXPECT_FALSE(with("type", "weeklySummary"));
    EXPECT_FALSE(with("includeHidden", 1));
    // One bad element spoils the whole list and with it the configuration; it is not skipped.
    // Account ids have to be whole numbers, so 1.5 is refused as well.
    EXPECT_FALSE(with("categories", QJsonArray {"Food", 3}));
    EXPECT_FALSE(with("accountIDs", QJsonArray {1, QJsonValue::Null}));
    EXPECT_FALSE(with("accountIDs", QJsonArray {1.5}));
    EXPECT_FALSE(with("accountIDs", "1,2"));
    // Optional only means that the key may be absent or null. When it has a value, the type must
    // still be right.
    EXPECT_FALSE(with("savedID", "7"));

    // Optional keys may be missing or null; unknown keys are ignored.
    const std::optional<ReportConfig> loose = with("accountIDs", QJsonValue::Null);
    ASSERT_TRUE(loose);
    EXPECT_FALSE(loose->accountIDs);
    EXPECT_FALSE(with("savedID", QJsonValue::Undefined)->savedID);
    EXPECT_EQ(with("colour", "blue"), everyFieldSet());
    // Valid JSON that is not an object and text that breaks off both give no configuration.
    EXPECT_FALSE(ReportConfig::fromJson("[1, 2]"));
    EXPECT_FALSE(ReportConfig::fromJson("{\"type\": "));
}

TEST_F(ReportConfigTest, EqualityLooksAtOrderAndSavedID)
{
    ReportConfig a = everyFieldSet();
    ReportConfig b = a;
    EXPECT_EQ(a, b);
    // The same names in another order make a different configuration. Before each further change b
    // is copied from a again, so that only one difference is tested at a time.
    b.categories = {"Food:Dining", "Travel"};
    EXPECT_NE(a, b);
    b = a;
    b.savedID.reset();
    EXPECT_NE(a, b);
    b = a;
    b.accountIDs.reset();
    EXPECT_NE(a, b);
}

} // namespace
