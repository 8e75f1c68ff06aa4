/*
 * Stacks a chart with its summary, a line of text and a moving bar, and rebuilds the page's graph
 * when its key changes. A page calls place and follow once each; from then on store signals and
 * the page's own reloadIfNeeded calls compare the current key with the last one built. Helpers for
 * the heading and the range picker stand at the end.
 */
#include "graphs/GraphBody.h"

#include "database/BesideReading.h"
#include "store/AppStore.h"
#include "themes/ThemedText.h"
#include "widgets/ReadingBar.h"
#include "widgets/SegmentedPicker.h"
#include "widgets/Typography.h"
#include "widgets/WrapRow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vesmor {

GraphBody::GraphBody(const QString& emptyText, QWidget* parent)
    : QStackedWidget(parent)
    , drawn_(new QWidget(this))
    , empty_(new QLabel(emptyText, this))
{
    empty_->setObjectName(QStringLiteral("emptyGraph"));
    empty_->setAlignment(Qt::AlignCenter);
    setTextRole(empty_, TextRole::secondary);
    // The order of these three fixes the indexes 0, 1 and 2 that showChart and showReading switch
    // between.
    addWidget(drawn_);
    addWidget(empty_);
    addWidget(new ReadingBar(this));
}

void GraphBody::place(QWidget* chart, QWidget* summary, int spacing)
{
    auto* drawnColumn = new QVBoxLayout(drawn_);
    drawnColumn->setContentsMargins(0, 0, 0, 0);
    drawnColumn->setSpacing(spacing);
    drawnColumn->addWidget(chart, 1);
    drawnColumn->addWidget(summary);
}

void GraphBody::follow(AppStore& store, std::function<QString()> key, std::function<void()> rebuild)
{
    key_ = std::move(key);
    rebuild_ = std::move(rebuild);
    connect(&store, &AppStore::revisionChanged, this, &GraphBody::reloadIfNeeded);
    // The key may be the same as before the reading, so this skips the comparison. Without the bar
    // on show there is nothing waiting for the data.
    connect(&store, &AppStore::readingBesideFinished, this, [this] {
        if (showsReading())
            this->rebuild();
    });
    reloadIfNeeded();
}

void GraphBody::reloadIfNeeded()
{
    const QString key = key_();
    if (key == loadedKey_)
        return;
    // Stored before building, so a nested call with the same key returns at once.
    loadedKey_ = key;
    rebuild();
}

void GraphBody::rebuild()
{
    ++rebuilds_;
    rebuild_();
}

QWidget* graphHeading(const QString& title, QWidget* pickers, QWidget* parent)
{
    auto* heading = new QWidget(parent);
    auto* row = new WrapRow(12, heading);
    auto* label = new QLabel(title, heading);
    setTextStyle(label, TextStyle::title2);
    row->setLeading(label);
    row->setTrailing(pickers);
    return heading;
}

SegmentedPicker* graphRangePicker(GraphRange current, QWidget* parent)
{
    QStringList titles;
    for (GraphRange range : GraphRanges::all())
        titles << GraphRanges::title(range);
    auto* picker = new SegmentedPicker(QStringLiteral("Range"), titles, parent);
    picker->setObjectName(QStringLiteral("rangePicker"));
    // 360 pixels wide where there is room, down to 40 a segment on a narrow page.
    picker->setMinimumWidth(int(40 * titles.size()));
    picker->setMaximumWidth(360);
    // The titles were added in the order of all(), so a range's index there is its segment.
    picker->setCurrent(int(GraphRanges::all().indexOf(current)));
    return picker;
}

} // namespace vesmor
