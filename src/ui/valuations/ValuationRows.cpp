/*
 * Holds the valuation entries as a flat list model and paints each as a row with the date on the
 * left and the amount on the right. The delegate takes the entry straight from the model and asks
 * it through FutureRole whether to add the "future" mark. Colours are read from the effective
 * theme and the option's palette at each paint.
 */
#include "valuations/ValuationRows.h"

#include "core/Money.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Typography.h"

#include <QPainter>

namespace vesmor {

namespace {

// Keep this to Latin-1 characters, as data() converts it with fromLatin1().
const char* futureHelp = "This entry is dated in the future. Until that date, the account's balance is the "
                         "latest entry on or before today.";

} // namespace

void ValuationListModel::setEntries(const QList<ValuationEntry>& entries)
{
    // A reset makes the view drop its selection and current row, so an unchanged list is left
    // alone.
    if (entries == entries_)
        return;
    beginResetModel();
    entries_ = entries;
    endResetModel();
}

std::optional<int> ValuationListModel::rowOf(qint64 id) const
{
    for (qsizetype row = 0; row < entries_.size(); ++row) {
        if (entries_.at(row).id == id)
            return int(row);
    }
    return std::nullopt;
}

int ValuationListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent has none to report.
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant ValuationListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const ValuationEntry& entry = entries_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return entry.date + QStringLiteral("  ") + Money::format(entry.cents);
    case Qt::ToolTipRole:
        return isFutureValuation(entry) ? QString::fromLatin1(futureHelp) : QVariant();
    case FutureRole:
        return isFutureValuation(entry);
    default:
        return {};
    }
}

void ValuationRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Needs the list model itself as the view's model: behind a proxy the cast fails and nothing
    // is painted.
    const auto* model = qobject_cast<const ValuationListModel*>(index.model());
    if (!model)
        return;
    const ValuationEntry& entry = model->entries().at(index.row());
    const Theme& theme = ThemeStore::shared().effective();
    painter->save();
    if (option.state & QStyle::State_Selected) {
        QColor wash = ThemePaint::accent(theme, option.palette);
        wash.setAlphaF(0.35f);
        painter->fillRect(option.rect, wash);
    }
    QColor divider = option.palette.color(QPalette::Text);
    // About 4 percent opaque (0.3 × 0.14 = 0.042). The line lies on the row's own last pixel row,
    // since QRect::bottom() is still inside the rectangle.
    divider.setAlphaF(0.3f * 0.14f);
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), divider);

    const QRect inner = option.rect.adjusted(sidePadding, 0, -sidePadding, 0);
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Text));
    const QRect dateCell(inner.left(), inner.top(), dateWidth, inner.height());
    const QString date = painter->fontMetrics().elidedText(entry.date, Qt::ElideRight, dateWidth);
    painter->drawText(dateCell, Qt::AlignLeft | Qt::AlignVCenter, date);
    if (index.data(ValuationListModel::FutureRole).toBool()) {
        // Measured before the font changes, because the date was drawn in the larger setting: a
        // date 70 pixels wide puts the mark 76 pixels into the cell.
        const int after = painter->fontMetrics().horizontalAdvance(date) + 6;
        painter->setFont(styledFont(option.font, TextStyle::caption2));
        painter->setPen(ThemePaint::secondaryText(theme, option.palette));
        painter->drawText(
            dateCell.adjusted(after, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("future"));
        // The amount below is drawn with the row's normal font and colour, so both are put back.
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::Text));
    }
    const QRect valueCell = inner.adjusted(dateWidth, 0, 0, 0);
    painter->drawText(valueCell, Qt::AlignRight | Qt::AlignVCenter, Money::format(entry.cents));
    painter->restore();
}

QSize ValuationRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Depends on the font alone, as the list's uniform item sizes require: a font 16 pixels high
    // gives rows of 26.
    return QSize(dateWidth + 2 * sidePadding, option.fontMetrics.height() + 10);
}

} // namespace vesmor
