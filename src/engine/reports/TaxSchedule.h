#pragma once

#include "reports/ReportLines.h"
#include "reports/ReportSums.h"

#include <QHash>

#include <QList>
#include <QString>

namespace vesmor {

class AppStore;
struct ReportCategory;

// One tax-related category with the signed sum of its lines.
struct TaxRow {
    QString name;
    qint64 cents = 0;

    bool operator==(const TaxRow&) const = default;
};

// The tax-related categories of one tax form, by name.
struct TaxSection {
    QString form; // as stored, or "No tax form assigned"
    QList<TaxRow> rows;

    qint64 total() const;

    bool operator==(const TaxSection&) const = default;
};

// The lines booked on categories flagged as tax-related (on exactly such a category, not below
// it), one section per tax form, forms by name.
QList<TaxSection> buildTax(AppStore& store, const ReportLineList& lines);

// The same, line by line, as a scan hands them out.
class TaxSums {
public:
    TaxSums(AppStore& store, const ReportTexts& texts);
    // With the categories as reportCategories lists them.
    TaxSums(const QList<ReportCategory>& categories, const ReportTexts& texts);
    void add(const PackedLine& line) { sums_.add(line.category, line.cents); }
    QList<TaxSection> finish();

private:
    const ReportTexts& texts_;
    QHash<QString, QString> formOf_; // tax-related category to its form
    SumsByIndex sums_; // by the category's text
};

} // namespace vesmor
