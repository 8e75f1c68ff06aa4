/*
 * Feeds a read-only table that sets two balances per account side by side and marks whether they
 * agree. Rows are replaced whole through setRows; texts, glyphs and colours are worked out in data
 * on each request, so only the rows are stored. One equality test decides the mark, the match role
 * and the count given by matching. Colours come from the theme in force at the call, so a view has
 * to ask again after a theme change.
 */
#include "import/ImportCheckModel.h"

#include "core/Money.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"

#include <QApplication>
#include <QPalette>

namespace vesmor {

namespace {

bool matches(const ImportCheckRow& row)
{
    return row.quickenCents == row.importedCents;
}

} // namespace

void ImportCheckModel::setRows(const QList<ImportCheckRow>& rows)
{
    // The reset pair must enclose the assignment, since the number of rows may change and views
    // drop their old indexes with it.
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int ImportCheckModel::matching() const
{
    return int(std::count_if(rows_.cbegin(), rows_.cend(), matches));
}

int ImportCheckModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int ImportCheckModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant ImportCheckModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const ImportCheckRow& row = rows_.at(index.row());
    const std::optional<qint64> gap = Money::difference(row.importedCents, row.quickenCents);
    const Theme theme = ThemeStore::shared().effective();
    if (role == MatchRole)
        return matches(row);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case account:
            return row.accountName;
        case quicken:
            return Money::format(row.quickenCents);
        case imported:
            return Money::format(row.importedCents);
        case difference:
            return Money::formatTotal(gap);
        case future:
            // A zero is left blank, so that a figure here stands out as an account with
            // future-dated amounts.
            return row.futureCents == 0 ? QString() : Money::format(row.futureCents);
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (index.column() != mark)
            return {};
        return matches(row) ? Glyphs::pixmap(QStringLiteral("checkmark.circle.fill"),
                   ThemePaint::positive(theme), 16, qApp->devicePixelRatio())
                            : Glyphs::pixmap(QStringLiteral("exclamationmark.triangle.fill"),
                                ThemePaint::warning(theme), 16, qApp->devicePixelRatio());
    case Qt::ForegroundRole:
        if (index.column() == difference) {
            // The palette the table is drawn with, which carries the theme.
            const QPalette table = QApplication::palette("QAbstractItemView");
            // Only a gap that holds 0 gets the quiet ink. An empty optional does not equal 0, so a
            // gap without a value is drawn in the negative colour, like a real difference.
            const QColor ink
                = gap == 0 ? ThemePaint::secondaryText(theme, table) : ThemePaint::negative(theme);
            return ThemePaint::readableText(ink, table);
        }
        return {};
    case Qt::TextAlignmentRole:
        // This relies on the order of the enum: mark is 0, account 1, and the columns from quicken
        // (2) on hold amounts. headerData makes the same comparison, which keeps the titles over
        // their figures.
        if (index.column() >= quicken)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::AccessibleTextRole:
        if (index.column() == mark)
            return matches(row) ? QStringLiteral("Matches") : QStringLiteral("Does not match");
        // The other columns are read out just as they are shown.
        return data(index, Qt::DisplayRole);
    default:
        return {};
    }
}

QVariant ImportCheckModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int((section >= quicken ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case account:
        return QStringLiteral("Account");
    case quicken:
        return QStringLiteral("Quicken balance");
    case imported:
        return QStringLiteral("Imported balance");
    case difference:
        return QStringLiteral("Difference");
    case future:
        return QStringLiteral("Future-dated");
    default:
        return QString();
    }
}

} // namespace vesmor
