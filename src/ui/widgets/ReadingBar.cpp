/*
 * Shows an endless progress bar in the middle of its own area.
 */
#include "widgets/ReadingBar.h"

#include <QHBoxLayout>
#include <QProgressBar>

namespace vesmor {

ReadingBar::ReadingBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("readingBar"));
    auto* row = new QHBoxLayout(this);
    auto* bar = new QProgressBar(this);
    // An equal minimum and maximum of 0 puts Qt's progress bar in its busy state.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(160);
    bar->setAccessibleName(QStringLiteral("Reading"));
    row->addWidget(bar, 0, Qt::AlignCenter);
}

} // namespace vesmor
