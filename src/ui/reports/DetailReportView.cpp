/*
 * Lists the lines of a report under category headers in one table, with a copy of the current
 * header held over the top. The model treats the groups as one run of rows, each group taking a
 * header row and then its lines, and works out from a row number which group and line it shows.
 * The view asks the model for the group at the top of the viewport and writes that group's name
 * and total into the pinned header. Scrolling calls updatePinned(), and a resize calls
 * fitColumns() before it.
 */
#include "reports/DetailReportView.h"

#include "core/Money.h"
#include "reports/ReportStyle.h"
#include "reports/ReportTable.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

QFont semibold(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

DetailReportModel::DetailReportModel(DetailReport report, QObject* parent)
    : QAbstractTableModel(parent)
    , report_(std::move(report))
{
    // Groups of 3 and 2 lines start at rows 0 and 4 and make 7 rows in all.
    starts_.reserve(size_t(report_.groups.size()));
    for (const DetailGroup& group : std::as_const(report_.groups)) {
        starts_.push_back(rows_);
        rows_ += 1 + int(group.lines.size());
    }
}

int DetailReportModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DetailReportModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

// Finds the last group that starts at or before the row, by binary search. With starts 0 and 4,
// row 3 gives group 0 and row 4 gives group 1. The row must not be negative, as that would give
// -1.
int DetailReportModel::groupOf(int row) const
{
    return int(std::upper_bound(starts_.begin(), starts_.end(), row) - starts_.begin()) - 1;
}

bool DetailReportModel::isHeader(int row) const
{
    return starts_[size_t(groupOf(row))] == row;
}

QVariant DetailReportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int group = groupOf(index.row());
    const DetailGroup& shown = report_.groups.at(group);
    const int line = index.row() - starts_[size_t(group)] - 1;
    const qint64 cents = line < 0 ? shown.total : shown.lines.cents(line);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (index.column() == amount)
            return role == Qt::DisplayRole ? QVariant(Money::format(cents)) : QVariant();
        // The name sits in the date column because the view spans that cell across to the memo.
        if (line < 0)
            return index.column() == date ? QVariant(shown.category) : QVariant();
        switch (index.column()) {
        case date:
            return shown.lines.at(line).displayDate();
        case payee:
            return shown.lines.payee(line);
        case account:
            return shown.lines.account(line);
        case memo:
            return shown.lines.memo(line);
        default:
            return {};
        }
    case Qt::ForegroundRole:
        return index.column() == amount ? ReportStyle::moneyForeground(cents) : QVariant();
    case Qt::BackgroundRole:
        // A faint band that reads on light and dark themes alike.
        return line < 0 ? QVariant(QColor(128, 128, 128, 36)) : QVariant();
    case BoldRole:
        return line < 0;
    case LookRole:
        return int(line >= 0 && (index.column() == account || index.column() == memo)
                ? ReportCell::Look::secondary
                : ReportCell::Look::plain);
    case IndentRole:
        // The header's 16 equals the pinned header's left margin, and the lines' 24 is the 24 that
        // columnWidths() counts into the date column.
        return index.column() == date ? (line < 0 ? 16 : 24) : 0;
    case Qt::TextAlignmentRole:
        return index.column() == amount ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                        : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

DetailReportView::DetailReportView(const DetailReport& report, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("detailReport"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // With no groups the table, model and pinned header stay null.
    if (report.groups.isEmpty()) {
        stack->addWidget(ReportStyle::emptyReport(this));
        return;
    }
    model_ = new DetailReportModel(report, this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("detailTable"));
    table_->setModel(model_);
    prepareReportList(table_);
    // Hidden, yet it still holds the column widths that fitColumns() sets.
    table_->horizontalHeader()->hide();
    QHeaderView* columns = table_->horizontalHeader();
    columns->setStretchLastSection(false);
    for (int column = 0; column < DetailReportModel::columnCount_; ++column)
        columns->setSectionResizeMode(
            column, column == DetailReportModel::memo ? QHeaderView::Stretch : QHeaderView::Fixed);
    fitColumns();
    // A header's category name takes the width of the line cells beside it.
    for (qsizetype group = 0; group < report.groups.size(); ++group)
        table_->setSpan(
            model_->headerRow(int(group)), DetailReportModel::date, 1, DetailReportModel::memo + 1);
    stack->addWidget(table_, 1);

    // A child of the viewport, so it lies over the rows and is clipped at the top edge when
    // updatePinned() moves it partly above.
    pinned_ = new QWidget(table_->viewport());
    pinned_->setObjectName(QStringLiteral("pinnedHeader"));
    // Without a filled background the rows beneath would show through.
    pinned_->setAutoFillBackground(true);
    pinned_->setBackgroundRole(QPalette::Button);
    auto* pinnedRow = new QHBoxLayout(pinned_);
    pinnedRow->setContentsMargins(16, 5, 16, 5);
    pinnedName_ = new QLabel(pinned_);
    pinnedName_->setFont(semibold(pinnedName_->font()));
    pinnedRow->addWidget(pinnedName_);
    pinnedRow->addStretch(1);
    // The zero is replaced by the first updatePinned() below.
    pinnedTotal_ = ReportStyle::money(0, true, pinned_);
    pinnedRow->addWidget(pinnedTotal_);
    table_->viewport()->installEventFilter(this);
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this, &DetailReportView::updatePinned);

    stack->addWidget(ReportStyle::divider(this));
    stack->addWidget(ReportStyle::summaryBar(this, QStringLiteral("Total"), report.total));
    updatePinned();
}

bool DetailReportView::eventFilter(QObject* watched, QEvent* event)
{
    if (table_ && watched == table_->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
        updatePinned();
    }
    return QWidget::eventFilter(watched, event);
}

QList<int> DetailReportView::columnWidths(int room)
{
    using M = DetailReportModel;
    // Date, payee, account, memo (what is left) and amount where the list is wide enough.
    QList<int> widths {24 + 70, 220, 160, 0, 120};
    constexpr int leastMemo = 140;
    constexpr int leastPayee = 140;
    constexpr int leastAccount = 100;
    // These add up to 594, so with 140 for the memo the full widths need a room of 734.
    const int fixed = widths[M::date] + widths[M::payee] + widths[M::account] + widths[M::amount];
    // On a narrow list the payee and the account give up room, in proportion to what each has
    // above a readable width, before the memo is squeezed to a few letters.
    const int excess = fixed + leastMemo - room;
    if (excess > 0) {
        const int payeeSpare = widths[M::payee] - leastPayee;
        const int accountSpare = widths[M::account] - leastAccount;
        // At a room of 664 the excess is 70. The payee can spare 80 and the account 60, so they
        // give 40 and 30, and the memo keeps 140. Below 594 both are at their least and the memo
        // shrinks.
        const int taken = std::min(excess, payeeSpare + accountSpare);
        const int fromPayee = taken * payeeSpare / (payeeSpare + accountSpare);
        widths[M::payee] -= fromPayee;
        // The account takes the remainder, so rounding in the division above loses no pixel.
        widths[M::account] -= taken - fromPayee;
    }
    return widths;
}

void DetailReportView::fitColumns()
{
    const QList<int> widths = columnWidths(table_->viewport()->width());
    for (int column = 0; column < DetailReportModel::columnCount_; ++column) {
        // The memo's section stretches by itself, and its 0 is not a width to apply.
        if (column != DetailReportModel::memo)
            table_->horizontalHeader()->resizeSection(column, widths.at(column));
    }
}

void DetailReportView::updatePinned()
{
    // The row at the viewport's top edge, or -1 when there is none there.
    const int top = table_->rowAt(0);
    if (top < 0) {
        pinned_->hide();
        return;
    }
    const int group = model_->groupOf(top);
    const DetailGroup& shown = model_->report().groups.at(group);
    pinnedName_->setText(shown.category);
    ReportStyle::setMoney(pinnedTotal_, shown.total, true);
    const int height = table_->rowHeight(top);
    // The next category's header pushes this one up as it reaches the top.
    int y = 0;
    if (group + 1 < model_->report().groups.size()) {
        // With rows 24 high and the next header at 10, the pinned one moves to -14, so its bottom
        // edge meets the next header's top.
        const int next = table_->rowViewportPosition(model_->headerRow(group + 1));
        if (next >= 0 && next < height)
            y = next - height;
    }
    pinned_->setGeometry(0, y, table_->viewport()->width(), height);
    pinned_->show();
    pinned_->raise();
}

} // namespace vesmor
