#pragma once

#include "reports/ReportLines.h"

#include <QList>
#include <QString>

#include <vector>

namespace vesmor {

// What was paid to and received from one payee.
struct PayeeRow {
    QString name; // as on the lines; "(no payee)" for none
    int count = 0;
    qint64 payments = 0; // zero or negative
    qint64 deposits = 0; // zero or positive

    qint64 net() const { return payments + deposits; }

    bool operator==(const PayeeRow&) const = default;
};

struct PayeeReport {
    QList<PayeeRow> rows;

    qint64 net() const;
};

// One row per payee, the largest net amount (either way) first.
PayeeReport buildPayees(const ReportLineList& lines);

// The same, line by line, as a scan hands them out.
class PayeeSums {
public:
    explicit PayeeSums(const ReportTexts& texts);
    void add(const PackedLine& line);
    PayeeReport finish();

private:
    const ReportTexts& texts_;
    std::vector<PayeeRow> byPayee_; // by the payee's text
};

} // namespace vesmor
