/*
 * Shows spending and income side by side as two outlines with the difference below them. The
 * constructor calls column() once for each side, and column() gives its tree a CategoryTreeModel
 * of its own and a delegate that paints the share bar and the dimmer share text. The shares come
 * from that model and are taken against the same total the column's header shows. The tree
 * pointers are filled through an out parameter, so they stay null when neither side has anything
 * to show.
 */
#include "reports/CategoryReportView.h"

#include "reports/CategoryTreeModel.h"
#include "reports/ReportStyle.h"
#include "themes/PaintedText.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Typography.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// Also sets the width of the bar column, which column() makes 12 pixels wider than this.
constexpr int barWidth = 40;
constexpr int barHeight = 6;

// Draws the share bar and the caption-sized share of a category row.
class CategoryRowDelegate : public QStyledItemDelegate {
public:
    CategoryRowDelegate(bool spending, QObject* parent)
        : QStyledItemDelegate(parent)
        , spending_(spending)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() == CategoryTreeModel::bar) {
            paintBar(painter, option, index.data(CategoryTreeModel::BarRole).toDouble());
            return;
        }
        // The option is const, so the caption font and the secondary ink go into a copy. The model
        // returns no font or foreground for the share column, so the base class has nothing to put
        // over them.
        QStyleOptionViewItem shown = option;
        if (index.column() == CategoryTreeModel::share) {
            shown.font = styledFont(option.font, TextStyle::caption);
            shown.palette.setColor(
                QPalette::Text, PaintedText::secondaryInk(ThemeStore::shared().effective(), option.palette));
        }
        QStyledItemDelegate::paint(painter, shown, index);
    }

private:
    void paintBar(QPainter* painter, const QStyleOptionViewItem& option, double share) const
    {
        // The theme is read at each paint, so a repaint after a theme change picks up the new
        // colours.
        const Theme theme = ThemeStore::shared().effective();
        // The track ends about 4 pixels short of the cell's right edge and is centred on the row's
        // height.
        const QRectF track(option.rect.right() - barWidth - 4, option.rect.center().y() - barHeight / 2.0,
            barWidth, barHeight);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        // A faint tint of the text colour keeps the track visible on light and dark pages alike.
        QColor trackColor = option.palette.color(QPalette::Text);
        trackColor.setAlphaF(0.12f);
        painter->setBrush(trackColor);
        painter->drawRoundedRect(track, barHeight / 2.0, barHeight / 2.0);
        // The model clamps the share to 0…1, so the fill stays inside the track: 0.25 fills 10 of
        // the 40 pixels. At zero the bare track is left.
        if (share > 0) {
            painter->setBrush(spending_ ? ThemePaint::warning(theme) : ThemePaint::positive(theme));
            painter->drawRoundedRect(QRectF(track.topLeft(), QSizeF(barWidth * share, barHeight)),
                barHeight / 2.0, barHeight / 2.0);
        }
        painter->restore();
    }

    bool spending_;
};

} // namespace

CategoryReportView::CategoryReportView(const CategoryTrees& trees, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("categoryReport"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // One empty side is still drawn beside the other; the empty notice needs both to be empty.
    if (trees.spending.isEmpty() && trees.income.isEmpty()) {
        stack->addWidget(ReportStyle::emptyReport(this));
        return;
    }
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    // Both columns have stretch 1, so the two sides share the width evenly.
    columns->addWidget(
        column(QStringLiteral("Spending"), trees.spending, trees.spendingTotal(), true, &spending_), 1);
    columns->addWidget(ReportStyle::divider(this, true));
    columns->addWidget(
        column(QStringLiteral("Income"), trees.income, trees.incomeTotal(), false, &income_), 1);
    stack->addLayout(columns, 1);
    stack->addWidget(ReportStyle::divider(this));
    stack->addWidget(ReportStyle::summaryBar(this, QStringLiteral("Income minus spending"), trees.net()));
}

QWidget* CategoryReportView::column(
    const QString& title, const QList<CatNode>& nodes, qint64 total, bool spending, QTreeView** list)
{
    auto* box = new QWidget(this);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 16, 8);
    auto* name = new QLabel(title, box);
    setTextStyle(name, TextStyle::headline);
    name->setAccessibleName(title);
    header->addWidget(name);
    header->addStretch(1);
    header->addWidget(ReportStyle::money(total, true, box));
    stack->addLayout(header);
    stack->addWidget(ReportStyle::divider(box));

    auto* tree = new QTreeView(box);
    tree->setObjectName(spending ? QStringLiteral("spendingList") : QStringLiteral("incomeList"));
    // A view does not take ownership of its model or delegate, so both get the tree as parent and
    // go away with it.
    tree->setModel(new CategoryTreeModel(nodes, total, tree));
    tree->setItemDelegate(new CategoryRowDelegate(spending, tree));
    tree->setHeaderHidden(true);
    tree->setSelectionMode(QAbstractItemView::NoSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setFrameShape(QFrame::NoFrame);
    tree->setUniformRowHeights(true);
    tree->setTextElideMode(Qt::ElideRight);
    tree->setFocusPolicy(Qt::TabFocus);
    QHeaderView* columns = tree->header();
    // The last section is the amount; the spare width has to go to the name instead.
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(CategoryTreeModel::name, QHeaderView::Stretch);
    const QFontMetrics metrics(tree->font());
    // Measured from sample texts in the tree's own font, with a floor, so that a larger font
    // widens the column rather than cutting the number short.
    const int shareWidth = std::max(48, metrics.horizontalAdvance(QStringLiteral("100.0%")) + 8);
    const int moneyWidth = std::max(96, metrics.horizontalAdvance(QStringLiteral("0,000,000.00")) + 12);
    columns->setSectionResizeMode(CategoryTreeModel::bar, QHeaderView::Fixed);
    columns->resizeSection(CategoryTreeModel::bar, barWidth + 12);
    columns->setSectionResizeMode(CategoryTreeModel::share, QHeaderView::Fixed);
    columns->resizeSection(CategoryTreeModel::share, shareWidth);
    columns->setSectionResizeMode(CategoryTreeModel::amount, QHeaderView::Fixed);
    columns->resizeSection(CategoryTreeModel::amount, moneyWidth);
    stack->addWidget(tree, 1);
    *list = tree;
    return box;
}

} // namespace vesmor
