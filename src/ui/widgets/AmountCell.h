#pragma once

#include <QStyledItemDelegate>

class QFontMetrics;

namespace vesmor {

// The text an amount shows in a cell `width` wide: the whole figure when it fits, else its short
// form ("$90.0M" for 90,000,000.00), shown whole. An amount cut with "…" would read as another
// amount.
QString fittedAmount(const QString& full, qint64 cents, const QFontMetrics& metrics, int width);

// The delegate of a list's money column: its amounts follow fittedAmount(). The cents come from
// the model under `centsRole`; the whole figure stays in the cell's tooltip.
class AmountCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    AmountCellDelegate(int centsRole, QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int centsRole_;
};

} // namespace vesmor
