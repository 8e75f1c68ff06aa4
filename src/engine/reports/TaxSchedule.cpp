#include "reports/TaxSchedule.h"

#include "reports/LineCategories.h"
#include "reports/ReportNames.h"
#include "reports/ReportQueries.h"
#include "reports/ReportSums.h"

#include <QHash>
#include <QMap>

#include <vector>

namespace vesmor {

qint64 TaxSection::total() const
{
    qint64 sum = 0;
    for (const TaxRow& row : rows)
        addCents(sum, row.cents);
    return sum;
}

QList<TaxSection> buildTax(AppStore& store, const ReportLineList& lines)
{
    QHash<QString, QString> formOf;
    for (const ReportCategory& category : reportCategories(store)) {
        if (category.isTax)
            formOf.insert(category.name, category.taxForm);
    }
    if (formOf.isEmpty())
        return {};
    const TextPool& texts = lines.storage().categories;
    std::vector<qint64> sums(size_t(texts.size()), 0);
    std::vector<bool> met(sums.size(), false);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const PackedLine& line = lines.packed(i);
        addCents(sums[size_t(line.category)], line.cents);
        met[size_t(line.category)] = true;
    }
    // Stored categories are tidy: a line's category typed with blanks around ":" still finds its own.
    QHash<QString, qint64> byCategory;
    for (size_t text = 0; text < sums.size(); ++text) {
        const QString path = tidyCategoryPath(texts.text(int(text)));
        if (met[text] && formOf.contains(path))
            addCents(byCategory[path], sums[text]);
    }
    QMap<QString, QList<TaxRow>> byForm;
    for (auto it = byCategory.cbegin(); it != byCategory.cend(); ++it) {
        const QString form = formOf.value(it.key());
        byForm[form.isEmpty() ? QStringLiteral("No tax form assigned") : form].append({it.key(), it.value()});
    }
    QList<TaxSection> sections;
    for (auto it = byForm.begin(); it != byForm.end(); ++it) {
        ReportNames::sortBy(it.value(), [](const TaxRow& row) -> const QString& { return row.name; });
        sections.append({it.key(), it.value()});
        sections.last().total();
    }
    ReportNames::sortBy(sections, [](const TaxSection& section) -> const QString& { return section.form; });
    return sections;
}

} // namespace vesmor
