/*
 * Presents a flat list of report items as a six-column table and can blank one line to make room
 * for an editor. setItems() replaces the list, and item() is the checked access through which
 * data() reads it. The reservation is stored as a transaction id and looked up at each query, so
 * it follows the transaction to its new row when the items are replaced.
 */
#include "budget/BudgetDrillListModel.h"

#include "budget/BudgetPaint.h"
#include "core/Money.h"
#include "widgets/Glyphs.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QSize>

namespace vesmor {

BudgetDrillListModel::BudgetDrillListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void BudgetDrillListModel::setItems(const QList<ReportItem>& items)
{
    // The reset invalidates the indexes that views hold, so a selection has to be found again
    // through firstLineOf().
    beginResetModel();
    items_ = items;
    endResetModel();
}

const ReportItem* BudgetDrillListModel::item(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= items_.size())
        return nullptr;
    // Points into items_, so it must not be kept across setItems().
    return &items_.at(index.row());
}

QModelIndex BudgetDrillListModel::firstLineOf(qint64 txnID) const
{
    // Several lines can share one transaction id, as the parts of a split do; the scan stops at
    // the topmost.
    for (qsizetype row = 0; row < items_.size(); ++row) {
        if (items_.at(row).txnID == txnID)
            return index(int(row), 0);
    }
    return {};
}

void BudgetDrillListModel::reserveLine(std::optional<qint64> txnID, int height)
{
    // Repeating the same reservation costs no new layout in the views.
    if (reservedTxn_ == txnID && reservedHeight_ == height)
        return;
    // A layout change, not a reset: the views keep their scroll position and selection.
    Q_EMIT layoutAboutToBeChanged();
    reservedTxn_ = txnID;
    reservedHeight_ = height;
    Q_EMIT layoutChanged();
}

bool BudgetDrillListModel::isReserved(const QModelIndex& index) const
{
    // If the reserved transaction is not in the list, the lookup gives row -1, which matches no
    // valid index, so every line keeps its text.
    return reservedTxn_ && index.row() == firstLineOf(*reservedTxn_).row();
}

int BudgetDrillListModel::rowCount(const QModelIndex& parent) const
{
    // Lines have no children, so a valid parent reports zero rows and columns.
    return parent.isValid() ? 0 : int(items_.size());
}

int BudgetDrillListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant BudgetDrillListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // The titles follow the order of the Column enum; a new column needs its title at the same
    // place.
    static const char* const titles[] = {"Date", "Payee", "Category", "Amount", "Account", "Memo/Notes"};
    if (role == Qt::DisplayRole && section >= 0 && section < columnCount_)
        return QString::fromLatin1(titles[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((section == amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

QVariant BudgetDrillListModel::data(const QModelIndex& index, int role) const
{
    const ReportItem* line = item(index);
    if (!line)
        return {};
    // Comes before the other roles so that the reserved line also loses its tooltip, icon and
    // colours; the height is all it reports.
    if (isReserved(index))
        return role == Qt::SizeHintRole ? QVariant(QSize(-1, reservedHeight_)) : QVariant();
    if (role == Qt::ToolTipRole)
        return QStringLiteral("Double-click to edit this transaction");
    if (role == Qt::AccessibleDescriptionRole)
        return QStringLiteral("Double-click to edit");
    switch (index.column()) {
    case date:
        return role == Qt::DisplayRole ? QVariant(line->displayDate()) : QVariant();
    case payee:
        return role == Qt::DisplayRole ? QVariant(line->payee) : QVariant();
    case category:
        if (role == Qt::DisplayRole)
            return line->category;
        if (role == Qt::DecorationRole && line->isSplit) {
            // The model has no widget to ask for a palette, so it takes the one the application
            // keeps for item views.
            const QColor ink = QApplication::palette("QAbstractItemView").color(QPalette::Text);
            return QIcon(Glyphs::pixmap(QStringLiteral("arrow.triangle.branch"), ink, 12, 2.0));
        }
        return {};
    case amount:
        if (role == Qt::DisplayRole)
            return Money::format(line->amountCents);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        // Amounts above zero are tinted; zero and negative ones return nothing here and keep the
        // view's own text colour.
        if (role == Qt::ForegroundRole && line->amountCents > 0)
            return BudgetPaint::tone(BudgetTone::positive, QApplication::palette("QAbstractItemView"));
        return {};
    case account:
        return role == Qt::DisplayRole ? QVariant(line->account) : QVariant();
    case memo:
        if (role == Qt::DisplayRole)
            return line->memo;
        if (role == Qt::ForegroundRole)
            return BudgetPaint::secondaryText(QApplication::palette("QAbstractItemView"));
        return {};
    default:
        return {};
    }
}

} // namespace vesmor
