/*
 * Stacks three alternatives in one column: the empty text, the reading bar and the row with chart,
 * legend and totals. setEmpty() and setReading() switch between them by visibility, so the widgets
 * and their contents survive the change. The constructor hides just the reading bar, so one of
 * these calls is needed before a single alternative is left showing.
 */
#include "widgets/DonutLegendRow.h"

#include "themes/ThemedText.h"
#include "widgets/DonutChart.h"
#include "widgets/ReadingBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vesmor {

DonutLegendRow::DonutLegendRow(const QString& emptyText, const Legend& legend, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    empty_ = new QLabel(emptyText, this);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setFixedHeight(200);
    setTextRole(empty_, TextRole::secondary);
    column->addWidget(empty_);

    reading_ = new ReadingBar(this);
    // As high as the empty text, so that going from one to the other does not move what lies
    // below.
    reading_->setFixedHeight(200);
    reading_->hide();
    column->addWidget(reading_);

    chartRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(chartRow_);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(24);
    chart_ = new DonutChart(chartRow_);
    chart_->setFixedSize(220, 200);
    chart_->setInner(0.48);
    row->addWidget(chart_, 0, Qt::AlignTop);

    auto* legendScroll = new QScrollArea(chartRow_);
    // Lets the holder follow the width of the scroll area, so the rows are laid out within it
    // instead of at their own preferred width.
    legendScroll->setWidgetResizable(true);
    legendScroll->setFrameShape(QFrame::NoFrame);
    legendScroll->setMinimumWidth(legend.minimumWidth);
    legendScroll->setMaximumWidth(legend.maximumWidth);
    legendScroll->setFixedHeight(200);
    legendScroll->setVerticalScrollBarPolicy(legend.scrollBar);
    // Its rows give their names less room rather than scroll the amounts out of sight.
    legendScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* legendHolder = new QWidget(legendScroll);
    legend_ = new QVBoxLayout(legendHolder);
    legend_->setContentsMargins(0, 0, 0, 0);
    legend_->setSpacing(0);
    // The holder has its layout by now: QScrollArea wants it in place before setWidget().
    legendScroll->setWidget(legendHolder);
    // The legend takes the spare width up to its maximum; the stretch at the row's end takes the
    // rest, so the totals stay beside the legend.
    row->addWidget(legendScroll, 1, Qt::AlignTop);

    row->addWidget(buildTotals(chartRow_), 0, Qt::AlignTop);
    row->addStretch();
    column->addWidget(chartRow_);

    connect(chart_, &DonutChart::hoveredChanged, this, [this] {
        for (int i = 0; i < legend_->count(); ++i) {
            // The layout may also hold spacers, for which widget() is null.
            if (QWidget* legendRow = legend_->itemAt(i)->widget())
                legendRow->update();
        }
    });
}

// The host sets the total's font and the caption's text.
QWidget* DonutLegendRow::buildTotals(QWidget* parent)
{
    auto* totals = new QWidget(parent);
    auto* totalColumn = new QVBoxLayout(totals);
    totalColumn->setContentsMargins(0, 14, 0, 0);
    totalColumn->setSpacing(4);
    total_ = new QLabel(totals);
    caption_ = new QLabel(totals);
    setTextRole(caption_, TextRole::secondary);
    totalColumn->addWidget(total_);
    totalColumn->addWidget(caption_);
    totalColumn->addStretch();
    return totals;
}

void DonutLegendRow::setEmpty(bool empty)
{
    // The bar is hidden in both cases, since either one ends the reading.
    reading_->hide();
    empty_->setVisible(empty);
    chartRow_->setVisible(!empty);
}

void DonutLegendRow::setReading()
{
    empty_->hide();
    chartRow_->hide();
    reading_->show();
}

} // namespace vesmor
