/*
 * Measures and paints rows made of a picture, a headline title and a wrapped caption, and says
 * where each row's buttons go. One question steers the layout, whether the title fits beside the
 * buttons: buttonArea, textColumn and sizeHint all put it to buttonsBelow, so the measured height
 * matches what is painted. Measured sizes are cached by row number for one width and one font, and
 * dropped when the model signals a change.
 */
#include "schedule/IdeasListDelegate.h"

#include "schedule/IdeasListModel.h"
#include "themes/PaintedText.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QAbstractItemView>
#include <QPainter>

namespace vesmor {

namespace {

constexpr int kPadding = 10;
constexpr int kSpacing = 10;
constexpr int kIconWidth = 22;
constexpr int kTitleGap = 3;
constexpr int kButtonHeight = 24;

} // namespace

IdeasListDelegate::IdeasListDelegate(QAbstractItemView* view, const IdeasListModel& model)
    : ModelRowDelegate(view, model)
{
    // Forgotten before the change, so that whoever measures the rows after it never reads an old
    // size.
    const auto forget = [this] { sizes_.clear(); };
    // The cache is keyed by row number, so after an insert, a removal or a new order an old key
    // would give one idea the height of another.
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, forget);
    connect(&model, &QAbstractItemModel::layoutAboutToBeChanged, this, forget);
    connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this, forget);
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
    connect(&model, &QAbstractItemModel::dataChanged, this, forget);
}

QList<ButtonRowDelegate::Button> IdeasListDelegate::buttons(const QModelIndex& index) const
{
    QList<Button> all;
    // The record is read only once holdsRow agrees, because idea() needs a row within the list.
    if (holdsRow(index) && !model().idea(index.row()).txnIDs.isEmpty())
        all.append({showKey, QStringLiteral("Show Transaction"), {}, {}, true});
    all.append({addKey, QStringLiteral("Add Schedule…"), {}, {}, true});
    all.append({ignoreKey, QStringLiteral("Ignore"), {},
        QStringLiteral("Hide this suggestion. Show Ignored on the Insights page brings them back."), true});
    return all;
}

int IdeasListDelegate::titleHeight() const
{
    return QFontMetrics(styledFont(view()->font(), TextStyle::headline)).height();
}

// Reads only the row's width, so sizeHint can ask before a height is known. A row 600 wide has 580
// inside; with buttons of 300, 580 - 22 - 10 - 300 - 10 leaves 238, so a title 238 wide stays
// beside them and one of 239 sends them below. textColumn calls this, so it must not call
// textColumn.
bool IdeasListDelegate::buttonsBelow(const QRect& row, const QModelIndex& index) const
{
    if (!holdsRow(index))
        return false;
    const QRect inner = row.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const int beside = inner.width() - kIconWidth - kSpacing - buttonsWidth(index) - kSpacing;
    const QFontMetrics metrics(styledFont(view()->font(), TextStyle::headline));
    return metrics.horizontalAdvance(model().idea(index.row()).title) > beside;
}

// The buttons sit at the top of the row, level with the title, or under the text when the
// title needs the whole width.
QRect IdeasListDelegate::buttonArea(const QRect& row, const QModelIndex& index) const
{
    const QRect inner = row.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const int height = std::max(kButtonHeight, titleHeight());
    if (!buttonsBelow(row, index))
        return QRect(inner.left(), inner.top(), inner.width(), height);
    const QRect text = textColumn(row, index);
    // The same sum as in sizeHint: a title of 18 and a detail of 28 put the buttons 18 + 3 + 28 +
    // 5 = 54 under the text's top.
    const int top = text.top() + titleHeight() + kTitleGap
        + detailHeight(model().idea(index.row()).detail, text.width()) + kSpacing / 2;
    return QRect(inner.left(), top, inner.width(), height);
}

void IdeasListDelegate::paintPicture(QPainter* painter, const QRectF& place, const Insight&) const
{
    Glyphs::paint(*painter, place, QStringLiteral("calendar.badge.clock"),
        ThemePaint::accent(ThemeStore::shared().effective(), view()->palette()));
}

QRect IdeasListDelegate::textColumn(const QRect& row, const QModelIndex& index) const
{
    const QRect inner = row.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const int left = inner.left() + kIconWidth + kSpacing;
    // QRect::right() is the last pixel inside, hence the + 1. For the row 600 wide with buttons of
    // 300, the column runs from 42 to 280, the 238 that buttonsBelow compares with.
    const int right = buttonsBelow(row, index) ? inner.right() + 1
                                               : inner.right() + 1 - buttonsWidth(index) - kSpacing;
    // The minimum of 40 keeps a very narrow row from giving a zero or negative width to wrap in.
    return QRect(left, inner.top(), std::max(40, right - left), inner.height());
}

// Font and wrapping must stay the same as in paintContent, or the detail would be cut or leave a
// gap. The height of 100000 only leaves room to measure.
int IdeasListDelegate::detailHeight(const QString& detail, int width) const
{
    const QFontMetrics metrics(styledFont(view()->font(), TextStyle::caption));
    return metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, detail).height();
}

QSize IdeasListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!holdsRow(index))
        return {};
    // The option's width serves only while the viewport has none.
    const int width = view()->viewport()->width() > 0 ? view()->viewport()->width() : option.rect.width();
    if (width != sizesWidth_ || view()->font() != sizesFont_) {
        sizes_.clear();
        sizesWidth_ = width;
        sizesFont_ = view()->font();
    }
    if (const auto known = sizes_.constFind(index.row()); known != sizes_.cend())
        return *known;
    // The height of 100 is arbitrary, as only widths are taken from this rectangle.
    const QRect row(0, 0, width, 100);
    const QRect text = textColumn(row, index);
    int content = titleHeight() + kTitleGap + detailHeight(model().idea(index.row()).detail, text.width());
    if (buttonsBelow(row, index))
        content += kSpacing / 2 + std::max(kButtonHeight, titleHeight());
    // With a title of 18 and a detail of 28 the content is 49, and the row 49 + 20 + 1 = 70.
    // Buttons below add 5 + 24 and make it 99.
    const QSize size(width, std::max(content, kButtonHeight) + 2 * kPadding + 1);
    sizes_.insert(index.row(), size);
    return size;
}

// The whole row is drawn smoothed, the focus ring and the divider too.
void IdeasListDelegate::paintUnder(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->setRenderHint(QPainter::Antialiasing);
    paintBackground(painter, option.rect, model().idea(index.row()));
}

void IdeasListDelegate::paintContent(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Insight& idea = model().idea(index.row());
    const Theme theme = ThemeStore::shared().effective();
    const QPalette& palette = option.palette;
    const QFont base = view()->font();

    const QRect inner = option.rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    paintPicture(painter, QRectF(inner.left(), inner.top() + 2, kIconWidth, kIconWidth - 4), idea);

    const QRect text = textColumn(option.rect, index);
    const QFont title = styledFont(base, TextStyle::headline);
    const int titleHeight = QFontMetrics(title).height();
    painter->setFont(title);
    // The active group is named outright, so the title keeps its ink when the window is inactive.
    painter->setPen(palette.color(QPalette::Active, QPalette::Text));
    // A title too long to stand beside the buttons already has the whole width, so it is shortened
    // only when that is too little as well.
    painter->drawText(QRect(text.left(), text.top(), text.width(), titleHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        painter->fontMetrics().elidedText(idea.title, Qt::ElideRight, text.width()));
    painter->setFont(styledFont(base, TextStyle::caption));
    painter->setPen(PaintedText::secondaryInk(theme, palette));
    painter->drawText(QRect(text.left(), text.top() + titleHeight + kTitleGap, text.width(),
                          text.height() - titleHeight - kTitleGap),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, idea.detail);
}

} // namespace vesmor
