#pragma once

#include "reports/BalanceReports.h"
#include "reports/CategoryReport.h"
#include "reports/DetailReport.h"
#include "reports/OverTimeReport.h"
#include "reports/PayeeReport.h"
#include "reports/ReportConfig.h"
#include "reports/SpendingCloud.h"
#include "reports/TaxSchedule.h"

#include <QList>

#include <memory>
#include <optional>
#include <variant>

namespace vesmor {

class AppStore;

struct NetWorthReport {
    QList<NetWorthPoint> points;
};
struct CloudReport {
    QList<CloudWord> words;
};
struct TaxReport {
    QList<TaxSection> sections;
};

// The result of a report: one alternative per kind of output.
using ReportOutput = std::variant<CategoryTrees, PayeeReport, OverTimeReport, NetWorthReport, AccountsSummary,
    CloudReport, TaxReport, DetailReport>;

// Builds the output of the configuration's report type from its lines or, for the accounts
// summary and net worth, from balances. Never fails: amounts too large to add up leave the
// output empty and say so through the store's error message.
ReportOutput buildReport(AppStore& store, const ReportConfig& config);

// The report a page shows, never keeping the window waiting on a big book: a report that sums
// the lines of a whole book is read on a connection of its own beside the window. The page keeps
// what it showed meanwhile.
class ReportAtHand {
public:
    ReportAtHand();
    ~ReportAtHand();
    ReportAtHand(const ReportAtHand&) = delete;
    ReportAtHand& operator=(const ReportAtHand&) = delete;

    // What buildReport gives for the configuration and the store's state now; nothing while its
    // lines are read beside the window. besideReadings() tells when that reading is over; asked
    // again with the same configuration and state, this then gives its output. Another
    // configuration or state drops a reading under way. A small book, a report that is not summed
    // from lines, or a file no second connection can follow is built at once.
    std::optional<ReportOutput> build(AppStore& store, const ReportConfig& config);

    // Whether a reading is under way beside the window.
    bool reading() const;

private:
    struct Reading;
    struct Beside;
    std::unique_ptr<Beside> beside_;
};

} // namespace vesmor
