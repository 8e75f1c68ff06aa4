/*
 * Shows the totals of a custom graph as a grid of labels inside a scroll area. setData keeps
 * copies of the data and the graph, and rebuild makes the whole grid anew from them, which also
 * serves a theme change that brings no new data. Row 0 holds the headings, row 1 a divider, the
 * series start at row 2, and a second divider with a total line may follow. rowsText reads the
 * texts back from that same grid, so it depends on how rebuild lays out its cells.
 */
#include "graphs/CustomGraphTotals.h"

#include "graphs/CustomGraphChart.h"
#include "graphs/CustomGraphTexts.h"
#include "graphs/GraphFormat.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemedText.h"
#include "widgets/Typography.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <optional>

namespace vesmor {

namespace {

constexpr int dotSize = 8;

// The pixmap is sized in device pixels and drawn in logical ones: at a ratio of 2 it has 16 by 16
// pixels, yet the circle is still given as 8 by 8. The ratio must be set before the painter
// starts, and the fill is needed because a new pixmap's content is undefined.
QPixmap dot(const QColor& color, qreal ratio)
{
    QPixmap picture(QSize(dotSize, dotSize) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, dotSize, dotSize));
    return picture;
}

// Names are shown as plain text, so markup characters in them appear as typed.
QLabel* cell(const QString& text, QWidget* parent, bool semibold = false)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setWeight(semibold ? QFont::DemiBold : QFont::Normal);
    label->setFont(font);
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Ignoring the width hint keeps the line from influencing how wide the columns become.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return line;
}

// The sum of every row, or nothing when it does not fit in 64-bit cents.
std::optional<qint64> grandTotal(const QList<CustomGraphData::TotalRow>& totals)
{
    qint64 sum = 0;
    for (const CustomGraphData::TotalRow& row : totals) {
        // The running sum is what is checked, so the result is empty as soon as one step
        // overflows, even if later negative rows would have brought the sum back into range.
        if (__builtin_add_overflow(sum, row.cents, &sum))
            return std::nullopt;
    }
    return sum;
}

} // namespace

CustomGraphTotals::CustomGraphTotals(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("customGraphTotals"));
    setFrameShape(QFrame::NoFrame);
    // The grid is stretched to the viewport, which gives the empty last column its spare width to
    // absorb.
    setWidgetResizable(true);
    setMaximumHeight(200);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    onThemeRestyle(this, [this](const Theme&) { rebuild(); });
}

void CustomGraphTotals::setData(const CustomGraphData& data, const CustomGraph& graph)
{
    data_ = data;
    graph_ = graph;
    rebuild();
}

void CustomGraphTotals::rebuild()
{
    // The new grid has no parent until setWidget at the end, which hands it to the scroll area and
    // deletes the grid shown before.
    grid_ = new QWidget;
    grid_->setObjectName(QStringLiteral("totalsGrid"));
    auto* grid = new QGridLayout(grid_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(5);
    const bool incomeAndExpenses = CustomGraphs::isIncomeAndExpenses(graph_);
    const Qt::Alignment trailing = Qt::AlignRight | Qt::AlignVCenter;

    const QStringList headings
        = {QString(), QStringLiteral("Total"), CustomGraphs::perPeriodHeading(graph_), QStringLiteral("%")};
    for (int column = 0; column < headings.size(); ++column) {
        QLabel* heading = cell(headings.at(column), grid_);
        setTextStyle(heading, TextStyle::caption);
        setTextRole(heading, TextRole::secondary);
        grid->addWidget(heading, 0, column, column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : trailing);
    }
    grid->addWidget(divider(grid_), 1, 0, 1, 4);

    const std::optional<qint64> total = grandTotal(data_.totals);
    int row = 2;
    for (qsizetype i = 0; i < data_.totals.size(); ++i, ++row) {
        const CustomGraphData::TotalRow& line = data_.totals.at(i);
        // Colours go by a series' place in data_.names, not by its row here: a name in the first
        // row but third in names gets position 2. A name not found there falls back to its row
        // index.
        const qsizetype place = data_.names.indexOf(line.name);
        const QColor color
            = CustomGraphChart::colorOf(line.name, int(place < 0 ? i : place), incomeAndExpenses);
        auto* name = new QWidget(grid_);
        auto* nameRow = new QHBoxLayout(name);
        nameRow->setContentsMargins(0, 0, 0, 0);
        nameRow->setSpacing(6);
        auto* mark = new QLabel(name);
        mark->setPixmap(dot(color, devicePixelRatioF()));
        nameRow->addWidget(mark);
        nameRow->addWidget(cell(line.name, name));
        grid->addWidget(name, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(cell(GraphFormat::dollars(line.cents), grid_), row, 1, trailing);
        grid->addWidget(
            cell(GraphFormat::dollars(CustomGraphs::perPeriod(line.cents, data_.periodCount)), grid_), row, 2,
            trailing);
        // Without a grand total there is nothing to take a share of, so the cell stays blank.
        const QString share
            = total ? CustomGraphs::shareText(line.cents, *total, incomeAndExpenses) : QString();
        grid->addWidget(cell(share, grid_), row, 3, trailing);
    }
    // The total line needs at least two series, a sum that fits, and a graph that does not set
    // income against expenses. With three series in rows 2 to 4, the divider goes in row 5 and the
    // total in row 6.
    if (data_.totals.size() >= 2 && !incomeAndExpenses && total) {
        grid->addWidget(divider(grid_), row++, 0, 1, 4);
        grid->addWidget(cell(QStringLiteral("Total"), grid_, true), row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(cell(GraphFormat::dollars(*total), grid_, true), row, 1, trailing);
        grid->addWidget(cell(GraphFormat::dollars(CustomGraphs::perPeriod(*total, data_.periodCount)), grid_),
            row, 2, trailing);
        grid->addWidget(cell(QString(), grid_), row, 3, trailing);
    }
    // Column 4 and the row below the last hold no widgets; they take up the spare space so that
    // the cells stay packed at the top left.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row + 1, 1);
    setWidget(grid_);
}

QList<QStringList> CustomGraphTotals::rowsText() const
{
    QList<QStringList> rows;
    auto* grid = grid_ ? qobject_cast<QGridLayout*>(grid_->layout()) : nullptr;
    if (!grid)
        return rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList texts;
        bool divider = false;
        for (int column = 0; column < 4; ++column) {
            QLayoutItem* item = grid->itemAtPosition(row, column);
            QWidget* widget = item ? item->widget() : nullptr;
            // QLabel is itself a QFrame, so labels must be ruled out before a frame counts as a
            // divider. A divider spans all four columns and is met at the first.
            if (qobject_cast<QFrame*>(widget) && !qobject_cast<QLabel*>(widget)) {
                divider = true;
                break;
            }
            QStringList parts;
            if (auto* label = qobject_cast<QLabel*>(widget))
                parts << label->text();
            else if (widget) {
                // A name cell wraps two labels, the dot and the name. The dot has no text and is
                // skipped, leaving just the name.
                for (QLabel* label : widget->findChildren<QLabel*>())
                    if (!label->text().isEmpty())
                        parts << label->text();
            }
            texts << parts.join(QString());
        }
        // The stretch row has no item in its first column and is dropped here. The heading row
        // stays, since its first cell is a label, though an empty one.
        if (!divider && !texts.isEmpty() && grid->itemAtPosition(row, 0))
            rows << texts;
    }
    return rows;
}

} // namespace vesmor
