#include "reports/ReportsEngine.h"

#include "database/BesideReading.h"
#include "database/Database.h"
#include "reports/ReportQueries.h"
#include "reports/ReportSums.h"
#include "store/AppStore.h"

namespace vesmor {

namespace {

// What a report summed from lines needs of the store, copied, so that its lines may be read on
// another thread, which must not touch the store.
struct LineReading {
    ReportConfig config;
    QList<ReportAccount> accounts;
    CategoryKinds kinds;
    QList<ReportCategory> categories; // the tax schedule's only

    static LineReading of(AppStore& store, const ReportConfig& config)
    {
        return {config, reportAccounts(store), CategoryKinds::of(store),
            config.type == ReportType::taxSchedule ? reportCategories(store) : QList<ReportCategory>()};
    }
};

// Whether the report type sums the lines of its range, as buildLines reads them.
bool sumsLines(ReportType type)
{
    switch (type) {
    case ReportType::categorySummary:
    case ReportType::payeeSummary:
    case ReportType::spendingCloud:
    case ReportType::spendingOverTime:
    case ReportType::taxSchedule:
        return true;
    case ReportType::accountsSummary:
    case ReportType::lastMonth:
    case ReportType::thisMonth:
    case ReportType::netWorthOverTime:
        break;
    }
    return false;
}

// Feeds the configuration's lines to a builder as they are read, holding no list of them: a sum
// over a big book then takes no more memory than its texts. Each builder reads only the
// columns it needs, which is much quicker on a big book. A failing query leaves the lines read
// so far summed and its message in `failure`; nothing is read without a file.
template<class Make>
auto streamed(Database* db, const LineReading& reading, unsigned columns, QString& failure, Make make)
{
    ReportTexts texts;
    auto sums = make(texts);
    if (db) {
        try {
            scanReportLinesOn(*db, reading.config, reading.accounts, reading.config.bounds(), columns, texts,
                std::nullopt, [&sums](const PackedLine& line) { sums.add(line); });
        } catch (const Database::Error& error) {
            failure = error.message();
        }
    }
    return sums.finish();
}

// The output of a type that sumsLines, read on `db`. Throws ReportOverflow.
ReportOutput buildLines(Database* db, const LineReading& reading, QString& failure)
{
    const CategoryKinds& kinds = reading.kinds;
    switch (reading.config.type) {
    case ReportType::payeeSummary:
        return streamed(
            db, reading, payeeColumn, failure, [](const ReportTexts& texts) { return PayeeSums(texts); });
    case ReportType::spendingCloud:
        return CloudReport {streamed(db, reading, categoryColumn, failure,
            [&](const ReportTexts& texts) { return CloudSums(kinds, texts); })};
    case ReportType::spendingOverTime:
        return streamed(db, reading, dateColumn | categoryColumn, failure,
            [&](const ReportTexts& texts) { return OverTimeSums(kinds, texts, reading.config.period); });
    case ReportType::taxSchedule:
        return TaxReport {streamed(db, reading, categoryColumn, failure,
            [&](const ReportTexts& texts) { return TaxSums(reading.categories, texts); })};
    default:
        break;
    }
    return streamed(db, reading, categoryColumn, failure,
        [&](const ReportTexts& texts) { return CategorySums(kinds, texts); });
}

ReportOutput build(AppStore& store, const ReportConfig& config)
{
    if (sumsLines(config.type)) {
        QString failure;
        ReportOutput output = buildLines(store.db(), LineReading::of(store, config), failure);
        if (!failure.isEmpty())
            store.setErrorMessage(failure);
        return output;
    }
    switch (config.type) {
    case ReportType::accountsSummary:
        return buildAccountsSummary(store, config);
    case ReportType::lastMonth:
    case ReportType::thisMonth:
        return buildDetail(reportLines(store, config, allColumns));
    case ReportType::netWorthOverTime:
        return NetWorthReport {netWorthSeries(store, config)};
    default:
        break;
    }
    return CategoryTrees {};
}

// The output of the configuration's type with nothing in it.
ReportOutput emptyOutput(ReportType type)
{
    switch (type) {
    case ReportType::accountsSummary:
        return AccountsSummary {};
    case ReportType::lastMonth:
    case ReportType::thisMonth:
        return DetailReport {};
    case ReportType::netWorthOverTime:
        return NetWorthReport {};
    case ReportType::payeeSummary:
        return PayeeReport {};
    case ReportType::spendingCloud:
        return CloudReport {};
    case ReportType::spendingOverTime:
        return OverTimeReport {};
    case ReportType::taxSchedule:
        return TaxReport {};
    case ReportType::categorySummary:
        break;
    }
    return CategoryTrees {};
}

} // namespace

ReportOutput buildReport(AppStore& store, const ReportConfig& config)
{
    try {
        return build(store, config);
    } catch (const ReportOverflow& overflow) {
        store.setErrorMessage(overflow.message());
        return emptyOutput(config.type);
    }
}

// A report's lines read beside the window: its output, whether its amounts were too large to add
// up, or whether the reading failed.
struct ReportAtHand::Reading {
    ReportOutput output;
    bool overflowed = false;
    bool failed = true;
};

struct ReportAtHand::Beside {
    BesideReading<Reading> reading;
    // What the reading under way, or over and not yet taken, was started for.
    ReportConfig config;
    int revision = -1;
};

ReportAtHand::ReportAtHand()
    : beside_(std::make_unique<Beside>())
{
}

ReportAtHand::~ReportAtHand() = default;

bool ReportAtHand::reading() const
{
    return beside_->reading.underway();
}

std::optional<ReportOutput> ReportAtHand::build(AppStore& store, const ReportConfig& config)
{
    Beside& beside = *beside_;
    const bool sameState = beside.config == config && beside.revision == store.revision();
    if (beside.reading.underway() && sameState)
        return std::nullopt;
    std::optional<Reading> read = beside.reading.take();
    beside.reading.drop();
    // After a failed reading beside, the report is built at once, whose failure shows: not one
    // reading beside after another.
    const bool failedBeside = read && sameState && read->failed;
    if (read && sameState && !read->failed) {
        if (read->overflowed)
            store.setErrorMessage(ReportOverflow().message());
        return std::move(read->output);
    }
    Database* db = store.db();
    if (db && sumsLines(config.type) && !failedBeside) {
        const bool started
            = beside.reading.start(*db, [reading = LineReading::of(store, config)](Database& reader) {
                  QString failure;
                  try {
                      ReportOutput output = buildLines(&reader, reading, failure);
                      // A failed query gives a default reading, a failed one.
                      return failure.isEmpty() ? Reading {std::move(output), false, false} : Reading {};
                  } catch (const ReportOverflow&) {
                      return Reading {emptyOutput(reading.config.type), true, false};
                  }
              });
        if (started) {
            beside.config = config;
            beside.revision = store.revision();
            return std::nullopt;
        }
    }
    return buildReport(store, config);
}

} // namespace vesmor
