/*
 * Turns a budget result into a two-level tree for an item view: section lines with their category
 * lines beneath, then one total line. setContents replaces the held copies inside a model reset,
 * and indexes, counts and texts are worked out from them on demand. An index carries no pointer;
 * its internal id tells the level and, for a category line, the section it belongs to. data()
 * derives the kind of line from that and passes the request to sectionData, rowData or totalData,
 * which share moneyCell for their amounts.
 */
#include "budget/BudgetTableModel.h"

#include "budget/BudgetFigures.h"
#include "core/Money.h"

namespace vesmor {

namespace {

// Internal ids: 0 for top-level lines, section number + 1 for category lines.
constexpr quintptr topLevel = 0;

// Nothing is a figure past what amounts hold, which reads as such rather than wrapped round.
QVariant moneyCell(std::optional<qint64> cents, int role)
{
    if (role == Qt::DisplayRole)
        return cents ? Money::formatWithSymbol(*cents) : Money::formatTotal(cents);
    // A missing figure counts as not negative. -5000 cents gives true, 0 gives false.
    if (role == BudgetTableModel::negativeRole)
        return cents && *cents < 0;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QStringList notesOf(const BudgetRow& row, int subcategories)
{
    QStringList notes;
    // A count of 0, which rowData also passes for a category without an entry in subcategories_,
    // adds no note.
    if (subcategories >= 1)
        notes.append(QStringLiteral("Includes all %1 subcategories").arg(subcategories));
    // The spent column of such a line covers a longer period than a month, so the note names it:
    // the quarter for a quarterly budget, the year for every other frequency that isn't monthly.
    if (row.item.freq != BudgetFreq::monthly)
        notes.append(BudgetFreqs::title(row.item.freq) + QStringLiteral(" · ")
            + Money::formatWithSymbol(row.monthlyCents) + QStringLiteral("/mo planned · ")
            + (row.item.freq == BudgetFreq::quarterly ? QStringLiteral("spent this quarter")
                                                      : QStringLiteral("spent this year")));
    return notes;
}

} // namespace

BudgetTableModel::BudgetTableModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

void BudgetTableModel::setContents(
    const BudgetResult& result, const QHash<QString, int>& subcategories, const QSet<QString>& folded)
{
    // The members must change between the two reset calls, since attached views discard their
    // indexes there. Pointers handed out earlier by section() and row() point into result_, so
    // they must not be kept across this call.
    beginResetModel();
    result_ = result;
    subcategories_ = subcategories;
    folded_ = folded;
    endResetModel();
}

// Expects a valid index: an invalid one has id 0 and row -1 and would pass for a section. With two
// sections, top-level rows 0 and 1 are sections and row 2 is the total.
BudgetTableModel::Kind BudgetTableModel::kind(const QModelIndex& index) const
{
    if (index.internalId() != topLevel)
        return Kind::row;
    return index.row() < result_.sections.size() ? Kind::section : Kind::total;
}

const BudgetSection* BudgetTableModel::section(const QModelIndex& index) const
{
    if (!index.isValid() || kind(index) != Kind::section)
        return nullptr;
    return &result_.sections.at(index.row());
}

const BudgetRow* BudgetTableModel::row(const QModelIndex& index) const
{
    if (!index.isValid() || kind(index) != Kind::row)
        return nullptr;
    // Takes back the 1 added in index(): id 2 means section 1, and index.row() counts within that
    // section's rows.
    return &result_.sections.at(qsizetype(index.internalId() - 1)).rows.at(index.row());
}

// Matches the name exactly and returns the first hit. An unknown name gives an invalid index.
QModelIndex BudgetTableModel::sectionIndex(const QString& name) const
{
    for (qsizetype i = 0; i < result_.sections.size(); ++i) {
        if (result_.sections.at(i).name == name)
            return createIndex(int(i), 0, topLevel);
    }
    return {};
}

QModelIndex BudgetTableModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks against rowCount and columnCount, so a parent without children, such as the
    // total line, gets no index here.
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, topLevel);
    // The 1 added keeps the first section apart from topLevel: categories of section 0 carry id 1,
    // those of section 2 carry id 3.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex BudgetTableModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == topLevel)
        return {};
    // Parents are given in column 0, the one column for which rowCount reports children.
    return createIndex(int(child.internalId() - 1), 0, topLevel);
}

int BudgetTableModel::rowCount(const QModelIndex& parent) const
{
    // The added line is the total. Without sections there is no total line either.
    if (!parent.isValid())
        return result_.sections.isEmpty() ? 0 : int(result_.sections.size()) + 1;
    // Childless are cells outside the first column, category lines (their id isn't topLevel) and
    // the total line, whose row equals the number of sections.
    if (parent.column() != 0 || parent.internalId() != topLevel || parent.row() >= result_.sections.size())
        return 0;
    return int(result_.sections.at(parent.row()).rows.size());
}

int BudgetTableModel::columnCount(const QModelIndex&) const
{
    return columnCount_;
}

QVariant BudgetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // The titles follow the order of the Column enum. columnCount_ bounds the lookup, so a new
    // column needs its title here too.
    static const char* const titles[] = {"Category", "Budget", "Spent", "Remaining", "Used", "Status", ""};
    if (role == Qt::DisplayRole && section >= 0 && section < columnCount_)
        return QString::fromLatin1(titles[section]);
    // The three money titles stand on the right, above the figures that moneyCell aligns the same
    // way.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            (section >= budget && section <= remaining ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags BudgetTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant BudgetTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == kindRole)
        return int(kind(index));
    // kind() has settled the type of line, so the matching accessor below can't return null.
    switch (kind(index)) {
    case Kind::section:
        return sectionData(*section(index), index.column(), role);
    case Kind::row:
        return rowData(*row(index), index.column(), role);
    case Kind::total:
        break;
    }
    return totalData(index.column(), role);
}

QVariant BudgetTableModel::sectionData(const BudgetSection& section, int column, int role) const
{
    // The sums are made afresh from the section's rows on every call, whatever the role, so
    // nothing cached can go stale.
    const BudgetMonthlyTotals totals = budgetMonthlyTotals(section.rows);
    switch (column) {
    case category:
        if (role == Qt::DisplayRole)
            return section.name;
        if (role == Qt::AccessibleTextRole)
            return section.name + QStringLiteral(", budget ") + Money::formatWithSymbol(totals.budgetCents)
                + QStringLiteral(", spent ") + Money::formatWithSymbol(totals.spentCents);
        if (role == Qt::AccessibleDescriptionRole)
            return folded_.contains(section.name) ? QStringLiteral("Shows the categories in this section")
                                                  : QStringLiteral("Hides the categories in this section");
        return {};
    case budget:
        return moneyCell(totals.budgetCents, role);
    case spent:
        return moneyCell(totals.spentCents, role);
    case remaining:
        return moneyCell(totals.remainingCents(), role);
    default:
        return {};
    }
}

QVariant BudgetTableModel::rowData(const BudgetRow& row, int column, int role) const
{
    const QString& name = row.item.category;
    const BudgetStatusLook look = budgetStatusLook(row.status());
    switch (column) {
    case category:
        if (role == Qt::DisplayRole)
            return name;
        if (role == notesRole)
            return notesOf(row, subcategories_.value(name));
        if (role == pillRole)
            return BudgetCostTypes::title(row.item.effectiveCostType());
        if (role == Qt::ToolTipRole)
            return QStringLiteral("Show the transactions in ") + name;
        return {};
    case budget:
        if (role == Qt::ToolTipRole)
            return QStringLiteral("Change the budget for ") + name;
        if (role == Qt::AccessibleTextRole)
            return QStringLiteral("Budget for ") + name + QStringLiteral(": ")
                + Money::formatWithSymbol(row.budgetCents);
        if (role == Qt::AccessibleDescriptionRole)
            return QStringLiteral("Opens the budget editor");
        return moneyCell(row.budgetCents, role);
    case spent:
        return moneyCell(row.spentCents, role);
    case remaining:
        // A budget of 20000 and spending of 25000 cents leave -5000, for which negativeRole
        // answers true.
        return moneyCell(Money::difference(row.budgetCents, row.spentCents), role);
    case used:
        if (role == Qt::DisplayRole)
            return percentText(row.spentCents, row.budgetCents);
        // Bar and percentage text take the same two amounts, so a change to one source belongs in
        // both.
        if (role == fractionRole)
            return budgetUsageFraction(row.spentCents, row.budgetCents);
        if (role == toneRole)
            return int(look.tone);
        return {};
    case status:
        if (role == Qt::DisplayRole)
            return look.label;
        if (role == iconRole)
            return look.icon;
        if (role == toneRole)
            return int(look.tone);
        return {};
    case action:
        if (role == Qt::ToolTipRole)
            return QStringLiteral("Edit the amount or section for ") + name;
        if (role == Qt::AccessibleTextRole)
            return QStringLiteral("Edit budget for ") + name;
        return {};
    default:
        return {};
    }
}

QVariant BudgetTableModel::totalData(int column, int role) const
{
    // Spending without a budget counts here as well. With 100000 cents planned, 80000 spent within
    // budgets and 30000 outside them, the total spent is 110000 and the remaining amount -10000.
    const std::optional<qint64> totalSpent = Money::sum({result_.budgetedSpentCents, result_.unbudgetedCents});
    switch (column) {
    case category:
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Total")) : QVariant();
    case budget:
        return moneyCell(result_.plannedCents, role);
    case spent:
        return moneyCell(totalSpent, role);
    case remaining:
        // When the spending has no total, there is nothing to subtract, so the remaining amount is
        // shown as missing too.
        return moneyCell(totalSpent ? Money::difference(result_.plannedCents, *totalSpent) : std::nullopt, role);
    default:
        return {};
    }
}

} // namespace vesmor
