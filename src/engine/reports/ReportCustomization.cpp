/*
 * Carries a report's settings through an editing session: the constructor takes over the name,
 * dates and switches, load() fills the lists and the chosen sets, the other methods change the
 * choices, and apply() builds a new configuration. load() has to run before apply(), because with
 * empty lists and sets apply() would give no account list and, where the report takes filters,
 * empty ones. The chosen sets are independent of the search, which narrows what is shown and what
 * "All" and "None" touch on accounts and categories.
 */
#include "reports/ReportCustomization.h"

#include "core/Blanks.h"
#include "core/DateUtil.h"

#include <algorithm>

namespace vesmor {

namespace {

// Names are stored in the order of their characters' code points, capitals apart.
QStringList codePointOrder(const QSet<QString>& names)
{
    // A QSet has no fixed order, so sorting makes equal choices give equal configurations.
    QStringList sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        // Comparing QStrings directly would go by UTF-16 units, where U+1F600 (first unit D83D)
        // comes before U+FF21. By code point it comes after.
        const QList<uint> left = a.toUcs4();
        const QList<uint> right = b.toUcs4();
        return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
    });
    return sorted;
}

} // namespace

ReportCustomization::ReportCustomization(const ReportConfig& original)
    : name(original.title)
    , option(original.dateOption())
    , from(ReportConfig::parse(original.customFrom))
    , to(ReportConfig::parse(original.customTo))
    , matchAllTags(original.tagMatchAll)
    , original_(original)
    , includeHidden_(original.includeHidden)
{
}

void ReportCustomization::load(AppStore& store)
{
    accounts = reportAccounts(store);
    // accounts must be filled by now, since listedAccountIDs() walks it. Without a stored list the
    // choice starts as every listed account, the set that apply() turns back into "no list".
    if (original_.accountIDs)
        selAccounts = QSet<qint64>(original_.accountIDs->begin(), original_.accountIDs->end());
    else
        selAccounts = listedAccountIDs();
    cats = reportCategories(store);
    // Stored names stay chosen even if the list no longer has them, so opening and applying does
    // not lose them.
    selCats = QSet<QString>(original_.categories.begin(), original_.categories.end());
    tagList = reportTags(store);
    selTags = QSet<QString>(original_.tags.begin(), original_.tags.end());
    payeeList = reportPayees(store);
    selPayees = QSet<QString>(original_.payees.begin(), original_.payees.end());
}

QString ReportCustomization::tabTitle(Tab tab)
{
    switch (tab) {
    case Tab::accounts:
        return QStringLiteral("Accounts");
    case Tab::categories:
        return QStringLiteral("Categories");
    case Tab::tags:
        return QStringLiteral("Tags");
    case Tab::payees:
        return QStringLiteral("Payees");
    }
    return {};
}

QList<ReportCustomization::Tab> ReportCustomization::tabs() const
{
    if (!ReportTypes::usesTransactionFilters(original_.type))
        return {Tab::accounts};
    return {Tab::accounts, Tab::categories, Tab::tags, Tab::payees};
}

void ReportCustomization::setTab(Tab tab)
{
    // Setting the current tab again keeps the search.
    if (tab != tab_)
        search_.clear();
    tab_ = tab;
}

QString ReportCustomization::query() const
{
    return Blanks::trimmed(search_).toLower();
}

bool ReportCustomization::matches(const QString& text) const
{
    const QString wanted = query();
    return wanted.isEmpty() || text.toLower().contains(wanted);
}

void ReportCustomization::setIncludeHidden(bool on)
{
    // Without a real change nothing is touched, so hidden accounts chosen one by one keep their
    // state.
    if (on == includeHidden_)
        return;
    includeHidden_ = on;
    // Goes over all hidden accounts, whatever the search shows. A choice equal to the listed
    // accounts stays equal after the switch, so apply() still writes no account list.
    for (const ReportAccount& account : std::as_const(accounts)) {
        if (!account.hidden)
            continue;
        if (on)
            selAccounts.insert(account.id);
        else
            selAccounts.remove(account.id);
    }
}

QList<ReportAccount> ReportCustomization::visibleAccounts() const
{
    QList<ReportAccount> visible;
    for (const ReportAccount& account : accounts) {
        if (account.hidden && !includeHidden_)
            continue;
        if (matches(account.name) || matches(AccountKinds::title(account.kind)))
            visible.append(account);
    }
    return visible;
}

QList<ReportCategory> ReportCustomization::filteredCats() const
{
    QList<ReportCategory> shown;
    for (const ReportCategory& category : cats) {
        if (matches(category.name) || matches(category.taxForm))
            shown.append(category);
    }
    return shown;
}

QStringList ReportCustomization::shownItems(const QStringList& items) const
{
    QStringList shown;
    for (const QString& item : items) {
        if (matches(item))
            shown.append(item);
    }
    return shown;
}

bool ReportCustomization::allChosen(const QList<qint64>& accountIDs) const
{
    // all_of is true for an empty range, so an empty list needs its own answer.
    if (accountIDs.isEmpty())
        return false;
    return std::all_of(
        accountIDs.begin(), accountIDs.end(), [this](qint64 id) { return selAccounts.contains(id); });
}

void ReportCustomization::setChosen(const QList<qint64>& accountIDs, bool chosen)
{
    for (qint64 id : accountIDs) {
        if (chosen)
            selAccounts.insert(id);
        else
            selAccounts.remove(id);
    }
}

void ReportCustomization::selectAll()
{
    switch (tab_) {
    // Adds to the choice: accounts that the search hides keep their state.
    case Tab::accounts:
        for (const ReportAccount& account : visibleAccounts())
            selAccounts.insert(account.id);
        break;
    case Tab::categories:
        for (const ReportCategory& category : filteredCats())
            selCats.insert(category.name);
        break;
    case Tab::tags:
        // Replaces the set, so chosen tags that are no longer in the list are dropped.
        selTags = QSet<QString>(tagList.begin(), tagList.end());
        break;
    case Tab::payees:
        selPayees = QSet<QString>(payeeList.begin(), payeeList.end());
        break;
    }
}

void ReportCustomization::selectNone()
{
    switch (tab_) {
    case Tab::accounts:
        for (const ReportAccount& account : visibleAccounts())
            selAccounts.remove(account.id);
        break;
    case Tab::categories:
        for (const ReportCategory& category : filteredCats())
            selCats.remove(category.name);
        break;
    case Tab::tags:
        selTags.clear();
        break;
    case Tab::payees:
        selPayees.clear();
        break;
    }
}

// Ignores the search, unlike visibleAccounts(). load() and apply() must use the same set, as it is
// what a missing account list stands for.
QSet<qint64> ReportCustomization::listedAccountIDs() const
{
    QSet<qint64> ids;
    for (const ReportAccount& account : accounts) {
        if (!account.hidden || includeHidden_)
            ids.insert(account.id);
    }
    return ids;
}

ReportConfig ReportCustomization::apply() const
{
    // Starting from the original keeps its type, saved id and period, and also its stored filters
    // if the report takes none.
    ReportConfig config = original_;
    const QString title = Blanks::trimmed(name);
    config.title = title.isEmpty() ? ReportTypes::title(config.type) : title;
    config.setDateOption(option);
    // The two days may have been picked in either order; the earlier one is stored as the start.
    config.customFrom = DateUtil::iso(std::min(from, to));
    config.customTo = DateUtil::iso(std::max(from, to));
    // The default choice is stored as no list, so an account added later is included without
    // editing the report.
    if (selAccounts == listedAccountIDs()) {
        config.accountIDs.reset();
    } else {
        QList<qint64> ids(selAccounts.begin(), selAccounts.end());
        std::sort(ids.begin(), ids.end());
        config.accountIDs = ids;
    }
    config.includeHidden = includeHidden_;
    if (ReportTypes::usesTransactionFilters(config.type)) {
        // Every listed category chosen means no filter. Names the list no longer has do not count
        // towards "every": a choice that misses a listed category keeps its filter.
        const bool everyListed = !cats.isEmpty()
            && std::all_of(cats.begin(), cats.end(),
                [this](const ReportCategory& category) { return selCats.contains(category.name); });
        // With A, B and C listed, choosing A, B, C and an unlisted X stores no filter, while A, B
        // and X stores all three names. An empty category list never counts as "every", or it
        // would wipe the stored choice.
        config.categories = everyListed ? QStringList() : codePointOrder(selCats);
        // Tags and payees have no such shortcut: choosing all of them stores every name.
        config.tags = codePointOrder(selTags);
        config.tagMatchAll = matchAllTags;
        config.payees = codePointOrder(selPayees);
    }
    return config;
}

} // namespace vesmor
