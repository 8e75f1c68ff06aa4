/*
 * Answers what a category text means, by its index in a text pool, working out path, top level and
 * income flag together at the first question and keeping them. The pool is held by reference and
 * must outlive the object.
 */
#include "reports/LineCategories.h"

#include "reports/ReportFilters.h"
#include "reports/ReportLines.h"
#include "store/AppStore.h"
#include "store/CategoryParents.h"

namespace vesmor {

QString tidyCategoryPath(const QString& text)
{
    const QStringList levels = categoryAncestry(text);
    return levels.isEmpty() ? QString() : levels.last();
}

CategoryKinds CategoryKinds::of(const AppStore& store)
{
    return {
        QSet<QString>(store.categoryNames().begin(), store.categoryNames().end()), store.incomeCategories()};
}

LineCategories::LineCategories(const AppStore& store, const TextPool& pool)
    : LineCategories(CategoryKinds::of(store), pool)
{
}

LineCategories::LineCategories(CategoryKinds kinds, const TextPool& pool)
    : kinds_(std::move(kinds))
    , pool_(pool)
{
}

const LineCategories::Facts& LineCategories::facts(int index)
{
    // Sized by the pool as it is now, so texts added since the last call find room. Growing moves
    // the entries, so a reference from path() or top() may not be kept across a question about a
    // newer index.
    if (size_t(index) >= facts_.size())
        facts_.resize(size_t(pool_.size()));
    Facts& facts = facts_[size_t(index)];
    if (!facts.known) {
        facts.known = true;
        facts.path = tidyCategoryPath(pool_.text(index));
        facts.top = facts.path.section(QLatin1Char(':'), 0, 0);
        // A text without any level is never income; callers decide such lines by their sign.
        facts.income = !facts.path.isEmpty() && isIncomeCategory(kinds_.income, facts.path, kinds_.known);
    }
    return facts;
}

const QString& LineCategories::path(int index)
{
    return facts(index).path;
}

const QString& LineCategories::top(int index)
{
    return facts(index).top;
}

bool LineCategories::isIncome(int index)
{
    return facts(index).income;
}

} // namespace vesmor
