/*
 * Sums report lines by tax-related category and sets the sums out by tax form. The constructor
 * maps each flagged category to its form, add() sums lines under the index of their category text
 * whether flagged or not, and finish() matches texts to the map. Paths are thus tidied and looked
 * up per summed category instead of per line.
 */
#include "reports/TaxSchedule.h"

#include "reports/LineCategories.h"
#include "reports/ReportNames.h"
#include "reports/ReportQueries.h"
#include "reports/ReportSums.h"

#include <QHash>
#include <QMap>

namespace vesmor {

qint64 TaxSection::total() const
{
    qint64 sum = 0;
    for (const TaxRow& row : rows)
        addCents(sum, row.cents);
    return sum;
}

TaxSums::TaxSums(AppStore& store, const ReportTexts& texts)
    : TaxSums(reportCategories(store), texts)
{
}

// The texts are kept by reference and read in finish(), so they must outlive this object; the
// categories are needed during construction alone.
TaxSums::TaxSums(const QList<ReportCategory>& categories, const ReportTexts& texts)
    : texts_(texts)
{
    for (const ReportCategory& category : categories) {
        if (category.isTax)
            formOf_.insert(category.name, category.taxForm);
    }
}

QList<TaxSection> TaxSums::finish()
{
    // Stored categories are tidy: a line's category typed with blanks around ":" still finds its own.
    QHash<QString, qint64> byCategory;
    sums_.forEach([&](qint32 category, qint64 cents) {
        const QString path = tidyCategoryPath(texts_.categories.text(category));
        // Differently spaced spellings have separate sums until here, where they meet under one
        // path.
        if (formOf_.contains(path))
            addCents(byCategory[path], cents);
    });
    QMap<QString, QList<TaxRow>> byForm;
    for (auto it = byCategory.cbegin(); it != byCategory.cend(); ++it) {
        const QString form = formOf_.value(it.key());
        byForm[form.isEmpty() ? QStringLiteral("No tax form assigned") : form].append({it.key(), it.value()});
    }
    QList<TaxSection> sections;
    for (auto it = byForm.begin(); it != byForm.end(); ++it) {
        // The rows come out of a hash in no fixed order, so they need sorting before they are
        // copied into a section.
        ReportNames::sortBy(it.value(), [](const TaxRow& row) -> const QString& { return row.name; });
        sections.append({it.key(), it.value()});
        sections.last().total();
    }
    ReportNames::sortBy(sections, [](const TaxSection& section) -> const QString& { return section.form; });
    return sections;
}

QList<TaxSection> buildTax(AppStore& store, const ReportLineList& lines)
{
    TaxSums sums(store, lines.storage());
    lines.feed([&sums](const PackedLine& line) { sums.add(line); });
    return sums.finish();
}

} // namespace vesmor
