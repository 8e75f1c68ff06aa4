#include "reports/PayeeReport.h"

#include "reports/ReportNames.h"
#include "reports/ReportSums.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace vesmor {

namespace {

// The size of a net amount, exact even for the most negative one.
quint64 magnitude(qint64 cents)
{
    return cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
}

} // namespace

qint64 PayeeReport::net() const
{
    qint64 sum = 0;
    for (const PayeeRow& row : rows)
        addCents(sum, row.net());
    return sum;
}

PayeeSums::PayeeSums(const ReportTexts& texts)
    : texts_(texts)
{
}

void PayeeSums::add(const PackedLine& line)
{
    if (size_t(line.payee) >= byPayee_.size())
        byPayee_.resize(size_t(line.payee) + 1);
    PayeeRow& row = byPayee_[size_t(line.payee)];
    ++row.count;
    addCents(line.cents < 0 ? row.payments : row.deposits, line.cents);
}

PayeeReport PayeeSums::finish()
{
    const TextPool& payees = texts_.payees;
    PayeeReport report;
    QHash<QString, qsizetype> rowOfName;
    for (size_t payee = 0; payee < byPayee_.size(); ++payee) {
        const PayeeRow& row = byPayee_[payee];
        if (row.count == 0)
            continue;
        const QString name = payee == 0 ? QStringLiteral("(no payee)") : payees.text(int(payee));
        // A payee literally called "(no payee)" shares the row of the lines without one.
        const auto known = rowOfName.constFind(name);
        if (known == rowOfName.constEnd()) {
            rowOfName.insert(name, report.rows.size());
            report.rows.append({name, row.count, row.payments, row.deposits});
            continue;
        }
        PayeeRow& shared = report.rows[known.value()];
        shared.count += row.count;
        addCents(shared.payments, row.payments);
        addCents(shared.deposits, row.deposits);
    }
    // Equal amounts come by name, so the list reads the same every time.
    ReportNames::sortBy(report.rows, [](const PayeeRow& row) -> const QString& { return row.name; });
    std::stable_sort(report.rows.begin(), report.rows.end(),
        [](const PayeeRow& a, const PayeeRow& b) { return magnitude(a.net()) > magnitude(b.net()); });
    report.net();
    return report;
}

PayeeReport buildPayees(const ReportLineList& lines)
{
    PayeeSums sums(lines.storage());
    lines.feed([&sums](const PackedLine& line) { sums.add(line); });
    return sums.finish();
}

} // namespace vesmor
