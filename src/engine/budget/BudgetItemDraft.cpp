/*
 * Turns the choices made for a budget amount into one new plan item, several new ones, or an edit
 * of an existing one. The constructor fills the fields once. After that, a change of category,
 * period, window or mode runs refresh(), which replaces the amount while it is still the automatic
 * one and then brings the per-category lines up to date. Text typed by the user survives because
 * each amount is kept beside the text last filled in for it. save() parses and checks everything
 * before it hands a change to the store, and leaves the reason for a refusal in error_.
 */
#include "budget/BudgetItemDraft.h"

#include "budget/BudgetChanges.h"
#include "budget/BudgetFigures.h"
#include "budget/BudgetPlanLoad.h"
#include "core/Money.h"

#include <algorithm>

namespace vesmor {

namespace {

const QString calcBaseHint = QStringLiteral(
    "You can type a calculation, like 1,200 ÷ 12, or start with = to calculate right in the box.");

} // namespace

BudgetItemDraft::BudgetItemDraft(const BudgetItemSheetMode& mode, Context context)
    : mode_(mode)
    , context_(std::move(context))
{
    load();
}

void BudgetItemDraft::load()
{
    if (loaded_)
        return;
    // Set before the fields are filled, because the refresh() call at the end of load() does
    // nothing while this is false.
    loaded_ = true;
    if (mode_.isEdit) {
        const BudgetItem& item = mode_.item;
        category_ = item.category;
        group_ = item.group;
        freq_ = item.freq;
        costType_ = item.effectiveCostType();
        // Remembered so that saveSingle() sends a cost type only when the user changed it. A type
        // that was merely derived from the frequency is then not written by an unrelated edit.
        loadedCostType_ = costType_;
        amountText_ = Money::format(mode_.cents.value_or(0));
        return;
    }
    category_ = mode_.category.value_or(QString());
    group_ = context_.groups.isEmpty() ? QStringLiteral("General") : context_.groups.first();
    // A preset amount leaves autoText_ empty, so refresh() takes it for typed text and keeps it.
    if (mode_.cents)
        amountText_ = Money::format(*mode_.cents);
    else
        refresh();
}

void BudgetItemDraft::refresh()
{
    // An edited item keeps its saved amount: new categories, periods or windows never put a
    // suggestion over it here.
    if (!loaded_ || mode_.isEdit)
        return;
    // With no unbudgeted subcategory there is nothing to split, so the mode falls back to
    // combined, whatever setSubMode() was given.
    if (freeDescendants(category_).isEmpty())
        subMode_ = BudgetSubMode::combined;
    // Typed text is recognised by differing from the last automatic one. If "450.00" was filled in
    // and the box now says "500.00", it stays; an emptied box is filled again at the next refresh.
    if (!amountText_.isEmpty() && amountText_ != autoText_) {
        rebuildLines();
        return;
    }
    const BudgetHistory::Average usual = usualSpending();
    // Without a month of history or at least one cent of spending the box is left empty instead of
    // showing a zero.
    const QString text = usual.months >= 1 && usual.cents >= 1 ? Money::format(suggestionCents()) : QString();
    amountText_ = text;
    autoText_ = text;
    rebuildLines();
}

// Rebuilds the list in a fixed order, the chosen category first and its unbudgeted subcategories
// sorted after it. Lines of categories no longer in that list are dropped together with their
// typed text.
void BudgetItemDraft::rebuildLines()
{
    if (subMode_ != BudgetSubMode::separate)
        return;
    QStringList ids {category_};
    ids.append(freeDescendants(category_));
    QList<BudgetSubLine> rebuilt;
    for (const QString& id : ids) {
        const BudgetHistory::Average own = context_.history.average(id, false, {}, window_, context_.month);
        // The average is per month and the line's amount per period: 4,000 cents a month on a
        // quarterly budget fills in 12,000 cents.
        const QString automatic
            = own.months >= 1 && own.cents >= 1 ? Money::format(own.cents * monthsPerPeriod()) : QString();
        const auto existing = std::find_if(
            lines_.cbegin(), lines_.cend(), [&](const BudgetSubLine& line) { return line.id == id; });
        if (existing != lines_.cend()) {
            BudgetSubLine line = *existing;
            // An untouched line follows the new average, while a typed one keeps its text. The
            // tick is kept in both cases.
            if (line.text == line.autoText)
                line.text = automatic;
            line.autoText = automatic;
            rebuilt.append(line);
        } else {
            // A new line starts ticked only if there is past spending to suggest an amount from.
            rebuilt.append(BudgetSubLine {id, !automatic.isEmpty(), automatic, automatic});
        }
    }
    lines_ = rebuilt;
}

void BudgetItemDraft::setCategory(const QString& category)
{
    category_ = category;
    refresh();
}

void BudgetItemDraft::setFreq(BudgetFreq freq)
{
    freq_ = freq;
    // The cost type follows the frequency until setCostType() is called; from then on the user's
    // choice stands.
    if (!mode_.isEdit && !costTypeChosen_)
        costType_ = freq == BudgetFreq::monthly ? BudgetCostType::flexible : BudgetCostType::nonMonthly;
    refresh();
}

void BudgetItemDraft::setCostType(BudgetCostType type)
{
    costType_ = type;
    costTypeChosen_ = true;
}

void BudgetItemDraft::setWindow(int months)
{
    window_ = months;
    refresh();
}

void BudgetItemDraft::setSubMode(BudgetSubMode mode)
{
    subMode_ = mode;
    refresh();
}

void BudgetItemDraft::setLineIncluded(const QString& id, bool include)
{
    for (BudgetSubLine& line : lines_) {
        if (line.id == id)
            line.include = include;
    }
}

// Leaves autoText alone, which is how rebuildLines() later tells typed text from an automatic
// amount.
void BudgetItemDraft::setLineText(const QString& id, const QString& text)
{
    for (BudgetSubLine& line : lines_) {
        if (line.id == id)
            line.text = text;
    }
}

// Works for an edited item too, where refresh() never fills in the amount. Setting both texts
// alike lets a later refresh() of a new item replace it.
void BudgetItemDraft::useSuggestion()
{
    amountText_ = Money::format(suggestionCents());
    autoText_ = amountText_;
}

QString BudgetItemDraft::periodWord() const
{
    switch (freq_) {
    case BudgetFreq::quarterly:
        return QStringLiteral("quarter");
    case BudgetFreq::annual:
        return QStringLiteral("year");
    case BudgetFreq::monthly:
        break;
    }
    return QStringLiteral("month");
}

QStringList BudgetItemDraft::descendants(const QString& category) const
{
    if (category.isEmpty())
        return {};
    // The colon keeps the match to real subcategories, at any depth: "Food" finds "Food:Dining"
    // but not "Foodstuff".
    const QString prefix = category + QLatin1Char(':');
    QStringList found;
    for (const QString& name : context_.knownCategories) {
        if (name.startsWith(prefix))
            found.append(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

QStringList BudgetItemDraft::freeDescendants(const QString& category) const
{
    QStringList free;
    for (const QString& name : descendants(category)) {
        if (!context_.activeCategories.contains(name))
            free.append(name);
    }
    return free;
}

QStringList BudgetItemDraft::otherBudgets() const
{
    QStringList others = context_.activeCategories;
    // The edited item is itself active in the month, so its own category must not count as another
    // budget.
    if (mode_.isEdit)
        others.removeAll(mode_.item.category);
    return others;
}

QString BudgetItemDraft::label(const QString& category) const
{
    // Counts all subcategories, including those with a budget of their own, unlike the lines of
    // the separate mode.
    const qsizetype count = descendants(category).size();
    if (count == 0)
        return category;
    return category + QStringLiteral(" (+") + QString::number(count) + QStringLiteral(" subcategor")
        + (count == 1 ? QStringLiteral("y") : QStringLiteral("ies")) + QLatin1Char(')');
}

BudgetHistory::Average BudgetItemDraft::usualSpending() const
{
    return context_.history.average(category_, true, otherBudgets(), window_, context_.month);
}

qint64 BudgetItemDraft::linesTotal() const
{
    qint64 total = 0;
    for (const BudgetSubLine& line : lines_) {
        if (line.include)
            total += parseAmount(line.text).value_or(0);
    }
    return total;
}

QString BudgetItemDraft::monthlyNote() const
{
    if (freq_ == BudgetFreq::monthly)
        return {};
    const std::optional<qint64> cents = parseAmount(amountText_);
    if (!cents || *cents < 0)
        return {};
    // The share is rounded to the nearest cent: 1,000.00 a year is (100,000 + 6) / 12 = 8,333
    // cents, or 83.33 a month.
    return QStringLiteral("About ") + Money::formatWithSymbol(monthlyShare(*cents, monthsPerPeriod()))
        + QStringLiteral(" a month is set aside in your plan.");
}

QString BudgetItemDraft::calcHint(const QString& text)
{
    return calcBaseHint + calculationResultText(text);
}

std::optional<qint64> BudgetItemDraft::parseAmount(const QString& text)
{
    return Money::parse(text);
}

QString BudgetItemDraft::section() const
{
    const QString trimmed = group_.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("General") : trimmed;
}

// Sets error_ as well as returning true, so callers just return false. Only the very same category
// blocks; a budget on its parent does not.
bool BudgetItemDraft::alreadyBudgeted(AppStore& store, const QString& category)
{
    // The page's lists can be older than the file (another window may have added the line), so
    // the check reads the plan as it is now.
    const BudgetPlan plan = loadBudgetPlan(store);
    for (const BudgetItem& item : plan.activeItems(context_.month)) {
        if (item.category == category) {
            error_ = QStringLiteral("“") + category + QStringLiteral("” already has a budget in ")
                + context_.month.title() + QLatin1Char('.');
            return true;
        }
    }
    return false;
}

bool BudgetItemDraft::save(AppStore& store)
{
    // An edit takes the single path even if the separate mode was set, since it concerns one
    // existing item.
    if (!mode_.isEdit && subMode_ == BudgetSubMode::separate)
        return saveSeparate(store);
    const std::optional<qint64> cents = parseAmount(amountText_);
    if (!cents || *cents < 0) {
        error_ = QStringLiteral("Enter an amount of zero or more, like 450.00.");
        return false;
    }
    return saveSingle(store, *cents);
}

bool BudgetItemDraft::saveSeparate(AppStore& store)
{
    if (category_.isEmpty()) {
        error_ = QStringLiteral("Choose a category.");
        return false;
    }
    // Amounts are collected and checked in full before the one write below, so a bad amount in the
    // last line leaves the plan untouched. Unticked lines are skipped before parsing and may hold
    // unreadable text.
    QList<std::pair<QString, qint64>> collected;
    for (const BudgetSubLine& line : lines_) {
        if (!line.include)
            continue;
        const std::optional<qint64> cents = parseAmount(line.text);
        if (!cents || *cents < 0) {
            error_ = QStringLiteral("Enter an amount for ") + line.id + QStringLiteral(", or untick it.");
            return false;
        }
        collected.append({line.id, *cents});
    }
    if (collected.isEmpty()) {
        error_ = QStringLiteral("Tick at least one category.");
        return false;
    }
    for (const auto& [category, cents] : collected) {
        if (alreadyBudgeted(store, category))
            return false;
    }
    return addBudgetItems(store, collected, section(), freq_, costType_, context_.month);
}

bool BudgetItemDraft::saveSingle(AppStore& store, qint64 cents)
{
    if (!mode_.isEdit) {
        if (category_.isEmpty()) {
            error_ = QStringLiteral("Choose a category.");
            return false;
        }
        if (alreadyBudgeted(store, category_))
            return false;
        return addBudgetItem(store, category_, section(), freq_, costType_, cents, context_.month);
    }
    const BudgetItem& item = mode_.item;
    // Only fields that differ from the loaded item are set.
    BudgetItemEdit edit;
    if (section() != item.group)
        edit.group = section();
    if (costType_ != loadedCostType_)
        edit.costType = costType_;
    // Uses the same zero default as load(). Compares cents, not text, so 450.00 retyped as 900 ÷ 2
    // is no change.
    if (cents != mode_.cents.value_or(0))
        edit.cents = cents;
    edit.thisMonthOnly = thisMonthOnly_;
    return editBudgetItem(store, item.id, edit, context_.month);
}

} // namespace vesmor
