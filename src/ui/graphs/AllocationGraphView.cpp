/*
 * Turns the store's accounts into slices and shows them twice, as a ring and as a scrolling list,
 * or shows a text when there are none. Every path ends in refresh: a change of the store, of the
 * grouping or of the theme computes the slices again, hands them to the ring and makes the list's
 * rows anew. Ring and list share nothing but the order of slices_, from which both take their
 * colours. The rows' object names are how the accessors find them again.
 */
#include "graphs/AllocationGraphView.h"

#include "core/UserError.h"
#include "graphs/GraphFormat.h"
#include "store/AppStore.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemedText.h"
#include "widgets/ColorSwatch.h"
#include "widgets/DonutChart.h"
#include "widgets/ElidedLabel.h"
#include "widgets/SegmentedPicker.h"
#include "widgets/Typography.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

constexpr int ringSize = 320;

// The amounts' column: 130 wide, or as wide as the widest amount where that is less, so that
// beside the ring on a narrow page the names keep the room the amounts leave empty.
int amountColumnWidth(const QList<AllocationSlice>& slices, const QFontMetrics& metrics)
{
    constexpr int widest = 130;
    int needed = 0;
    for (const AllocationSlice& slice : slices)
        needed = std::max(needed, metrics.horizontalAdvance(GraphFormat::dollars(slice.cents)) + 4);
    // An amount 70 pixels wide gives a column of 74, one of 150 is held to 130, and no slices give
    // 0.
    return std::min(widest, needed);
}

// Makes one row, owned by `parent`: swatch, name, percentage and amount above a thin line. The
// caller passes the same `amountWidth` for every row, which is what lines the amounts and
// percentages up across rows. entryCount and entryTexts look the parts up by the object names set
// here, so both sides must change together.
QWidget* entryRow(
    const AllocationSlice& slice, const QColor& colour, qint64 total, int amountWidth, QWidget* parent)
{
    auto* entry = new QWidget(parent);
    entry->setObjectName(QStringLiteral("allocationEntry"));
    auto* column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 5, 0, 5);
    row->setSpacing(8);
    row->addWidget(new ColorSwatch(colour, 14, 2, entry));
    // Beside the ring on a narrow page a long name gives up its end before the amounts go off the edge.
    auto* name = new ElidedLabel(slice.name, entry, 20);
    name->setObjectName(QStringLiteral("name"));
    row->addWidget(name);
    row->addStretch();
    auto* percent = new QLabel(Allocation::percentText(slice.cents, total), entry);
    percent->setObjectName(QStringLiteral("percent"));
    setTextRole(percent, TextRole::secondary);
    row->addWidget(percent);
    auto* amount = new QLabel(GraphFormat::dollars(slice.cents), entry);
    amount->setObjectName(QStringLiteral("amount"));
    amount->setFixedWidth(amountWidth);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(amount);
    column->addLayout(row);
    auto* divider = new QFrame(entry);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    // The faint colour is worked out from the palette of this moment and then fixed on the line,
    // so a row kept through a theme change would show the old tint; refresh replaces the rows
    // instead.
    QPalette faint = divider->palette();
    QColor line = faint.color(QPalette::WindowText);
    line.setAlphaF(0.12f);
    faint.setColor(QPalette::WindowText, line);
    divider->setPalette(faint);
    column->addWidget(divider);
    return entry;
}

} // namespace

AllocationGraphView::AllocationGraphView(AppStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
{
    setObjectName(QStringLiteral("allocationGraphView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* heading = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Asset Allocation"), this);
    setTextStyle(title, TextStyle::title2);
    heading->addWidget(title);
    heading->addStretch();
    picker_ = new SegmentedPicker(
        QStringLiteral("Grouping"), {QStringLiteral("By Type"), QStringLiteral("By Account")}, this);
    picker_->setObjectName(QStringLiteral("groupingPicker"));
    picker_->setFixedWidth(220);
    // Agrees with the initial byType_. It is set before the connection, so it cannot reach
    // setByType while the ring and list that refresh fills do not exist yet.
    picker_->setCurrent(0);
    connect(picker_, &SegmentedPicker::chosen, this, [this](int index) { setByType(index == 0); });
    heading->addWidget(picker_);
    column->addLayout(heading);

    body_ = new QStackedWidget(this);
    empty_ = new QLabel(QStringLiteral("No assets with a balance yet."), body_);
    empty_->setObjectName(QStringLiteral("emptyGraph"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    setTextRole(empty_, TextRole::secondary);

    auto* drawn = new QWidget(body_);
    auto* row = new QHBoxLayout(drawn);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(30);
    chart_ = new DonutChart(drawn);
    chart_->setObjectName(QStringLiteral("allocationRing"));
    chart_->setFixedSize(ringSize, ringSize);
    chart_->setInner(0.55);
    auto* centre = new QWidget(chart_);
    // The centre text covers the whole ring; without this it would take the pointer events meant
    // for the chart below. Its geometry needs no updating because the chart has a fixed size.
    centre->setAttribute(Qt::WA_TransparentForMouseEvents);
    centre->setGeometry(0, 0, ringSize, ringSize);
    auto* centreColumn = new QVBoxLayout(centre);
    centreColumn->setSpacing(0);
    centreColumn->addStretch();
    total_ = new QLabel(centre);
    total_->setObjectName(QStringLiteral("totalAssets"));
    total_->setAlignment(Qt::AlignCenter);
    setTextStyle(total_, TextStyle::title3);
    auto* caption = new QLabel(QStringLiteral("Total assets"), centre);
    caption->setAlignment(Qt::AlignCenter);
    setTextStyle(caption, TextStyle::caption);
    setTextRole(caption, TextRole::secondary);
    centreColumn->addWidget(total_);
    centreColumn->addWidget(caption);
    centreColumn->addStretch();
    row->addWidget(chart_, 0, Qt::AlignTop);

    auto* scroll = new QScrollArea(drawn);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    list_ = new QWidget;
    list_->setAutoFillBackground(false);
    entries_ = new QVBoxLayout(list_);
    entries_->setContentsMargins(0, 0, 0, 0);
    entries_->setSpacing(0);
    scroll->setWidget(list_);
    row->addWidget(scroll, 1);

    // The order matters: showsChart and refresh take page 0 for the ring and list and page 1 for
    // the empty text.
    body_->addWidget(drawn);
    body_->addWidget(empty_);
    column->addWidget(body_, 1);

    connect(&store_, &AppStore::changed, this, &AllocationGraphView::refresh);
    // The list's rows are made anew after the theme change has reached every widget.
    onThemeRestyle(
        this, [this](const Theme&) { QMetaObject::invokeMethod(this, &AllocationGraphView::refresh, Qt::QueuedConnection); });
    // Comes last, since it writes to the ring, the total, the list and the pages made above.
    refresh();
}

// Serves the picker and other callers alike, so it also moves the picker to the grouping: index 0
// for types, 1 for accounts. The slices are computed again even when the grouping stays the same.
void AllocationGraphView::setByType(bool byType)
{
    byType_ = byType;
    picker_->setCurrent(byType ? 0 : 1);
    refresh();
}

bool AllocationGraphView::showsChart() const
{
    return body_->currentIndex() == 0;
}

QString AllocationGraphView::centreText() const
{
    return total_->text();
}

int AllocationGraphView::entryCount() const
{
    // Only direct children are counted, as rebuildList gives each row list_ as its parent.
    return int(list_->findChildren<QWidget*>(QStringLiteral("allocationEntry"), Qt::FindDirectChildrenOnly).size());
}

QStringList AllocationGraphView::entryTexts(int entry) const
{
    const QList<QWidget*> all
        = list_->findChildren<QWidget*>(QStringLiteral("allocationEntry"), Qt::FindDirectChildrenOnly);
    if (entry < 0 || entry >= all.size())
        return {};
    QStringList texts;
    // The texts come in this order whatever the layout does. An entry outside the list has already
    // returned an empty list.
    for (const char* name : {"name", "percent", "amount"})
        texts << all.at(entry)->findChild<QLabel*>(QString::fromLatin1(name))->text();
    return texts;
}

void AllocationGraphView::refresh()
{
    qint64 total = 0;
    try {
        slices_ = Allocation::slices(store_.accounts(), byType_);
        total = Allocation::total(slices_);
        // Puts the usual text back, which an earlier failure may have replaced with its own
        // message.
        empty_->setText(QStringLiteral("No assets with a balance yet."));
    } catch (const UserError& error) {
        // Whichever Allocation call failed, `total` is still 0 here. Without slices the ring and
        // list are emptied too, and the page chosen at the end is the one with the error's
        // message.
        slices_.clear();
        empty_->setText(error.message());
    }
    QList<DonutSlice> sectors;
    for (qsizetype i = 0; i < slices_.size(); ++i) {
        const AllocationSlice& slice = slices_.at(i);
        // Cents become dollars, so 12345 is passed as 123.45. The colour goes by position, and
        // rebuildList uses the same index, which keeps a sector and its row in one colour.
        sectors.append({slice.name, double(slice.cents) / 100.0, ThemePaint::paletteColor(int(i))});
    }
    chart_->setSlices(sectors);
    total_->setText(GraphFormat::dollars(total));
    rebuildList(total);
    body_->setCurrentIndex(slices_.isEmpty() ? 1 : 0);
}

void AllocationGraphView::rebuildList(qint64 total)
{
    // Empties the layout down to the closing stretch, whose widget() is null and harmless to
    // delete. The rows are deleted at once rather than later, so the accessors, which search
    // list_'s children, never find old rows beside the new ones.
    while (QLayoutItem* item = entries_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Measured once over all the slices, so that a single wide amount widens the column of every
    // row.
    const int amountWidth = amountColumnWidth(slices_, list_->fontMetrics());
    for (qsizetype i = 0; i < slices_.size(); ++i)
        entries_->addWidget(entryRow(slices_.at(i), ThemePaint::paletteColor(int(i)), total, amountWidth, list_));
    // Takes up the height left over, keeping a short list at the top.
    entries_->addStretch();
}

} // namespace vesmor
