/*
 * Lays out one label per word in wrapping rows and keeps the block of rows centred in a scroll
 * area. The constructor makes the labels in the order of the words, and placeBlock() positions the
 * block whenever the viewport is resized. restyle() colours the labels once at the start and again
 * on a theme change. It pairs labels_ with words_ by position, so the two lists must keep the same
 * order and length.
 */
#include "reports/CloudReportView.h"

#include "core/Money.h"
#include "widgets/FlowLayout.h"
#include "reports/ReportStyle.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vesmor {

namespace {
constexpr int inset = 28;
constexpr int wordSpacing = 14;
} // namespace

CloudReportView::CloudReportView(const QList<CloudWord>& words, QWidget* parent)
    : QWidget(parent)
    , words_(words)
{
    setObjectName(QStringLiteral("cloudReport"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    if (words.isEmpty()) {
        stack->addWidget(ReportStyle::emptyReport(this));
        return;
    }
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has no parent yet; setWidget() below hands it to the scroll area. It gets no layout, because
    // placeBlock() sets the block's geometry by hand.
    canvas_ = new QWidget;
    block_ = new QWidget(canvas_);
    block_->setObjectName(QStringLiteral("cloudBlock"));
    flow_ = new FlowLayout(wordSpacing, block_);
    for (const CloudWord& word : words) {
        auto* label = new QLabel(word.name, block_);
        QFont font = label->font();
        font.setPointSizeF(word.size);
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
        label->setToolTip(word.name + QStringLiteral(": ") + Money::format(word.cents));
        flow_->addWidget(label);
        labels_.append(label);
    }
    scroll_->setWidget(canvas_);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->installEventFilter(this);
    stack->addWidget(scroll_);
    onThemeRestyle(this, [this](const Theme&) { restyle(); });
    restyle();
}

bool CloudReportView::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on afterwards, so the scroll area still handles its own resize.
    if (scroll_ && watched == scroll_->viewport() && event->type() == QEvent::Resize)
        placeBlock();
    return QWidget::eventFilter(watched, event);
}

void CloudReportView::placeBlock()
{
    // The rows are as wide as the widest of them, and that block sits in the middle.
    const int width = scroll_->viewport()->width();
    // In a viewport 600 wide the words wrap within 544. If the widest row takes 500, the block
    // starts at 50. The floor of 1 keeps the width positive in a very narrow viewport.
    const QSize taken = flow_->measure(std::max(1, width - 2 * inset));
    // With a resizable widget the scroll area respects this minimum, which is what makes tall
    // clouds scroll vertically.
    canvas_->setMinimumHeight(taken.height() + 2 * inset);
    block_->setGeometry((width - taken.width()) / 2, inset, taken.width(), taken.height());
}

void CloudReportView::restyle()
{
    for (qsizetype i = 0; i < labels_.size(); ++i) {
        QPalette palette = labels_.at(i)->palette();
        // The chart colours include light ones (a yellow) made for fills: as words on the page
        // they are deepened, or lightened on a dark page, until they read.
        palette.setColor(QPalette::WindowText,
            ThemePaint::readableText(ThemePaint::paletteColor(words_.at(i).colorIndex), palette));
        labels_.at(i)->setPalette(palette);
    }
}

} // namespace vesmor
