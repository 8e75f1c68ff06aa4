/*
 * Lists rows that are picked by click or key, at a height that follows their number. The list
 * makes its own model and delegate; setting rows resets the model, which clears the hovered row
 * and makes the layout ask for the height again. Pointer moves store the hovered row in the list,
 * and the delegate reads it back from there while painting. Clicks and keys both end in rowChosen
 * with the row's number.
 */
#include "reports/ReportRows.h"

#include "themes/PaintedText.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace vesmor {

namespace {

constexpr int padX = 10;
constexpr int padY = 7;
constexpr int gap = 12;
constexpr int iconFrame = 24;

// Paints the whole row itself without calling the base class, so what the style would draw for
// focus does not appear. It holds the list to ask which row is hovered.
class ReportRowDelegate : public QStyledItemDelegate {
public:
    explicit ReportRowDelegate(ReportRowList* list)
        : QStyledItemDelegate(list)
        , list_(list)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        const QFontMetrics title(option.font);
        const QFontMetrics subtitle(styledFont(option.font, TextStyle::caption));
        // Must agree with paint, which sets the subtitle one pixel below the title inside the same
        // margins. With a title line of 17 and a caption line of 14 the row is 14 + 17 + 1 + 14 =
        // 46 high.
        return {200, padY * 2 + title.height() + 1 + subtitle.height()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Theme theme = ThemeStore::shared().effective();
        const QColor accent = ThemePaint::accent(theme, option.palette);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect rect = option.rect;
        // The focused row gets the same tint as the hovered one, so that someone moving by keys
        // sees which row Return would choose.
        if (index.row() == list_->hoveredRow() || (option.state & QStyle::State_HasFocus)) {
            QColor tint = accent;
            tint.setAlphaF(0.12f);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect), 6, 6);
            painter->fillPath(shape, tint);
        }
        const QRect inner = rect.adjusted(padX, padY, -padX, -padY);
        const QString icon = index.data(ReportRowModel::IconRole).toString();
        Glyphs::paint(*painter, QRectF(inner.left(), inner.center().y() - 9, iconFrame, 18), icon, accent);

        const QFont titleFont = option.font;
        const QFont subtitleFont = styledFont(option.font, TextStyle::caption);
        const QColor chevron = ThemePaint::secondaryText(theme, option.palette);
        const int chevronSize = QFontMetrics(subtitleFont).height();
        const int textLeft = inner.left() + iconFrame + gap;
        // Both texts share this width and are elided to it. In a row 320 wide starting at 0, inner
        // runs from 10 to 309; with a chevron of 14 the text goes from 46 to 283, which leaves
        // 237.
        const int textRight = inner.right() - chevronSize - gap;
        const QFontMetrics titleMetrics(titleFont);
        painter->setFont(titleFont);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(QRect(textLeft, inner.top(), textRight - textLeft, titleMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            titleMetrics.elidedText(index.data().toString(), Qt::ElideRight, textRight - textLeft));
        painter->setFont(subtitleFont);
        painter->setPen(PaintedText::secondaryInk(theme, option.palette));
        const QFontMetrics subtitleMetrics(subtitleFont);
        painter->drawText(QRect(textLeft, inner.top() + titleMetrics.height() + 1, textRight - textLeft,
                              subtitleMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            subtitleMetrics.elidedText(
                index.data(ReportRowModel::SubtitleRole).toString(), Qt::ElideRight, textRight - textLeft));
        QColor faint = chevron;
        // Scales the alpha the colour already has, so a translucent theme colour gets fainter
        // instead of being raised to 0.6.
        faint.setAlphaF(chevron.alphaF() * 0.6f);
        Glyphs::paint(*painter,
            QRectF(inner.right() - chevronSize, inner.center().y() - chevronSize / 2.0, chevronSize,
                chevronSize),
            QStringLiteral("chevron.right"), faint);
        painter->restore();
    }

private:
    ReportRowList* list_;
};

} // namespace

ReportRowModel::ReportRowModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ReportRowModel::setRows(QList<ReportRowItem> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int ReportRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ReportRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ReportRowItem& row = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case IconRole:
        return row.icon;
    case Qt::AccessibleTextRole:
        return row.title;
    case Qt::AccessibleDescriptionRole:
    // The painted subtitle may be cut short, so the tooltip carries it whole.
    case Qt::ToolTipRole:
        return row.subtitle;
    default:
        return {};
    }
}

ReportRowList::ReportRowList(QWidget* parent)
    : QListView(parent)
    , model_(new ReportRowModel(this))
{
    setModel(model_);
    setItemDelegate(new ReportRowDelegate(this));
    // Without tracking, move events come only while a button is held, and the tint would not
    // follow the pointer.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(
        this, &QListView::clicked, this, [this](const QModelIndex& index) { Q_EMIT rowChosen(index.row()); });
    // After a reset the old number could point at a different row or past the end. The size hint
    // depends on the row count, so the layout has to be told as well.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        hovered_ = -1;
        updateGeometry();
    });
}

QSize ReportRowList::sizeHint() const
{
    const int rows = model_->rowCount();
    // Row heights are uniform, so the first stands for all: four rows of 46 give 184 without a
    // frame. An empty list has no first row to measure and gets height 0.
    const int rowHeight = rows > 0 ? sizeHintForRow(0) : 0;
    return {320, rows * rowHeight + 2 * frameWidth()};
}

void ReportRowList::mouseMoveEvent(QMouseEvent* event)
{
    // Where there is no row under the pointer, indexAt returns an invalid index, whose row is -1,
    // the same value that leaving the list sets.
    setHovered(indexAt(event->position().toPoint()).row());
    QListView::mouseMoveEvent(event);
}

void ReportRowList::leaveEvent(QEvent* event)
{
    setHovered(-1);
    QListView::leaveEvent(event);
}

void ReportRowList::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        && currentIndex().isValid()) {
        Q_EMIT rowChosen(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

void ReportRowList::setHovered(int row)
{
    // Moves within one row end here, so the list is not repainted for every pixel.
    if (row == hovered_)
        return;
    hovered_ = row;
    viewport()->update();
}

} // namespace vesmor
