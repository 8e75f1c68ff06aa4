/*
 * Paints each scheduled series as one row of cells and draws the column titles above the list.
 * ScheduledColumns::within is the shared geometry: row painting, the button area and the header
 * all ask it for their cells, so titles and rows line up as long as both have the same left edge
 * and width. The row height is worked out from the same fonts and padding the painting uses, so a
 * change to one must be matched in sizeHint. Theme colours are read again at each paint.
 */
#include "schedule/ScheduledListDelegate.h"

#include "schedule/ModelRowDelegate.h"
#include "schedule/ScheduledListModel.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Typography.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QTextLayout>

namespace vesmor {

namespace {

constexpr int kSidePadding = 10;
constexpr int kRowPadding = 7;
constexpr int kHeaderPadding = 6;
constexpr int kCellSpacing = 10;
// An upper limit, not a fixed width: within() can narrow the rule's cell down to 0, and uses this
// figure to decide when the next due cell starts to shrink.
constexpr int kRepeatsWidth = 190;
constexpr int kNextWidth = 110;
// What "Next due" keeps on a narrow list: its date ("12/31/26") and "Overdue" under it.
constexpr int kNextNarrowWidth = 76;
constexpr int kAmountWidth = 90;
constexpr int kActionsWidth = 150;

// Up to `lines` lines of `text` wrapped to `width`, the last one cut with an ellipsis.
void drawWrapped(QPainter* painter, const QRect& rect, const QString& text, int lines)
{
    const QFontMetrics metrics = painter->fontMetrics();
    QTextLayout layout(text, painter->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList shown;
    layout.beginLayout();
    while (shown.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before the line's text range is read, since setting it is what
        // breaks the text.
        line.setLineWidth(rect.width());
        shown << text.mid(line.textStart(), line.textLength()).trimmed();
        // When text is left over after the last allowed line, that line is built again from its
        // own start with all the remaining text, so the ellipsis falls where the cell runs out.
        // Text that ends exactly on the last line stays as it is.
        if (shown.size() == lines && line.textStart() + line.textLength() < text.size())
            shown.last() = metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, rect.width());
    }
    layout.endLayout();
    // Centres the lines really produced: with 16-pixel lines in a 40-pixel cell, one line starts
    // 12 pixels down and two start 4 down.
    const int top = rect.top() + (rect.height() - int(shown.size()) * metrics.height()) / 2;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        painter->drawText(QRect(rect.left(), top + int(i) * metrics.height(), rect.width(), metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, shown.at(i));
    }
}

void drawElided(QPainter* painter, const QRect& rect, const QString& text, Qt::Alignment alignment)
{
    painter->drawText(rect, alignment, painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
}

// The scheduled page alone shows these rows, so the delegate lives here, out of its header.
class ScheduledRows : public ModelRowDelegate<ScheduledListModel> {
public:
    using ModelRowDelegate::ModelRowDelegate;

    QList<Button> buttons(const QModelIndex& index) const override
    {
        // The index is tested first because the line is looked up by row number; without a row,
        // due is false and no line is read. An ended series has no next date, so Enter and Skip
        // get false there too.
        const bool due = holdsRow(index) && model().line(index.row()).row.next.has_value();
        return {
            {ScheduledRowKeys::enter, QStringLiteral("Enter"), {},
                QStringLiteral("Record the next one as a real transaction"), due},
            {ScheduledRowKeys::skip, QStringLiteral("Skip"), {},
                QStringLiteral("Skip the next one without recording it"), due},
            {ScheduledRowKeys::more, {}, QStringLiteral("ellipsis"), QStringLiteral("More"), true},
        };
    }

    QRect buttonArea(const QRect& row, const QModelIndex&) const override
    {
        return ScheduledColumns::within(row, kRowPadding).actions;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        const QFont base = view()->font();
        const int payee = QFontMetrics(styledFont(base, TextStyle::headline)).height() + 1
            + QFontMetrics(styledFont(base, TextStyle::caption)).height();
        const int repeats = 2 * QFontMetrics(styledFont(base, TextStyle::callout)).height();
        // Only the buttons' height is wanted, so a made-up rectangle and an empty index will do.
        const int buttons = buttonRects(QRect(0, 0, 1000, 100), QModelIndex()).value(0).height();
        // The tallest cell sets the height. The last 1 is the bottom pixel that paintContent keeps
        // out of the cells: contents of 34 give 34 + 14 + 1 = 49.
        return {option.rect.width(), std::max({payee, repeats, buttons}) + 2 * kRowPadding + 1};
    }

protected:
    void paintUnder(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        if (option.state.testFlag(QStyle::State_Selected)) {
            const Theme theme = ThemeStore::shared().effective();
            QColor selection = ThemePaint::selection(theme);
            selection.setAlphaF(float(theme.selectionStrength));
            painter->fillRect(option.rect, selection);
        }
    }

    void paintContent(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ScheduledLine& line = model().line(index.row());
        const ScheduledColumns cells
            = ScheduledColumns::within(option.rect.adjusted(0, 0, 0, -1), kRowPadding);
        const RowInks inks(ThemeStore::shared().effective(), option.palette);
        paintPayee(painter, cells.payee, line, inks);
        // drawWrapped measures with the painter's current font, so the font has to be set before
        // the call.
        painter->setFont(styledFont(view()->font(), TextStyle::callout));
        painter->setPen(inks.primary);
        drawWrapped(painter, cells.repeats, line.repeats, 2);
        paintNext(painter, cells.next, line, inks);
        // The amount is drawn in the view's own font, which paintNext has just put back. An amount
        // of 0 takes the primary colour.
        painter->setPen(line.row.item.amountCents < 0 ? inks.negative : inks.primary);
        drawElided(painter, cells.amount, line.amount, Qt::AlignRight | Qt::AlignVCenter);
    }

private:
    // The text colours of one row, worked out once per paint and passed to the cell painters.
    // Primary comes from the Active palette group, so it stays the same when the window loses
    // focus.
    struct RowInks {
        RowInks(const Theme& theme, const QPalette& palette)
            : primary(palette.color(QPalette::Active, QPalette::Text))
            , secondary(ThemePaint::secondaryText(theme, palette))
            , negative(ThemePaint::negative(theme))
        {
        }
        QColor primary;
        QColor secondary;
        QColor negative;
    };

    // The payee over the account and category, centred together in the cell.
    void paintPayee(
        QPainter* painter, const QRect& cell, const ScheduledLine& line, const RowInks& inks) const
    {
        const QFont titleFont = styledFont(view()->font(), TextStyle::headline);
        const QFont captionFont = styledFont(view()->font(), TextStyle::caption);
        const int titleHeight = QFontMetrics(titleFont).height();
        const int captionHeight = QFontMetrics(captionFont).height();
        // The 1 is the gap between the two lines: heights of 18 and 14 in a cell of 41 start 4
        // pixels down.
        const int top = cell.top() + (cell.height() - titleHeight - 1 - captionHeight) / 2;
        painter->setFont(titleFont);
        painter->setPen(inks.primary);
        drawElided(painter, QRect(cell.left(), top, cell.width(), titleHeight), line.title,
            Qt::AlignLeft | Qt::AlignVCenter);
        painter->setFont(captionFont);
        painter->setPen(inks.secondary);
        drawElided(painter, QRect(cell.left(), top + titleHeight + 1, cell.width(), captionHeight),
            line.subtitle, Qt::AlignLeft | Qt::AlignVCenter);
    }

    // The next due day: faint for an ended series, with "Overdue" under a late one. Leaves the
    // view's own font set.
    void paintNext(QPainter* painter, const QRect& cell, const ScheduledLine& line, const RowInks& inks) const
    {
        const QFont base = view()->font();
        painter->setFont(base);
        const Qt::Alignment leading = Qt::AlignLeft | Qt::AlignVCenter;
        // Two lines are drawn only for a late series that still has a next date; otherwise the
        // text has the whole cell.
        if (!line.overdue || !line.row.next) {
            painter->setPen(line.row.next ? inks.primary : inks.secondary);
            drawElided(painter, cell, line.next, leading);
            return;
        }
        const QFont overdueFont = styledFont(base, TextStyle::caption2);
        const int dateHeight = QFontMetrics(base).height();
        const int overdueHeight = QFontMetrics(overdueFont).height();
        const int top = cell.top() + (cell.height() - dateHeight - 1 - overdueHeight) / 2;
        painter->setPen(inks.primary);
        drawElided(painter, QRect(cell.left(), top, cell.width(), dateHeight), line.next, leading);
        painter->setFont(overdueFont);
        painter->setPen(inks.negative);
        drawElided(painter, QRect(cell.left(), top + dateHeight + 1, cell.width(), overdueHeight),
            QStringLiteral("Overdue"), leading);
        painter->setFont(base);
    }
};

} // namespace

ScheduledColumns ScheduledColumns::within(const QRect& row, int verticalPadding)
{
    const QRect inner = row.adjusted(kSidePadding, verticalPadding, -kSidePadding, -verticalPadding);
    ScheduledColumns columns;
    // QRect::right() is the last pixel inside, so 1 is added to get the edge just past it. take()
    // moves this edge left by a cell and its gap, which is why the cells must be taken from right
    // to left.
    int right = inner.right() + 1;
    const auto take = [&](int width) {
        const QRect cell(right - width, inner.top(), width, inner.height());
        right -= width + kCellSpacing;
        return cell;
    };
    columns.actions = take(kActionsWidth);
    columns.amount = take(kAmountWidth);
    // On a narrow window the payee would get a few letters beside empty room: the next due
    // date gives up the room its short date does not use, and the rule, which may wrap onto a
    // second line, gives way until the payee has as much as it, then both share what is left,
    // the payee the larger part.
    columns.next = take(
        std::clamp(right - inner.left() - 2 * kCellSpacing - 2 * kRepeatsWidth, kNextNarrowWidth, kNextWidth));
    // In a row 800 wide, next keeps 110 and shared is 390: the rule gets max(156, 200) capped at
    // 190, the payee 200. At 600, next shrinks to 76 and shared is 224: the rule gets max(89, 34)
    // = 89, the payee 135.
    const int shared = right - inner.left() - kCellSpacing;
    columns.repeats = take(std::clamp(std::max(shared * 2 / 5, shared - kRepeatsWidth), 0, kRepeatsWidth));
    // Set last, from what the other cells left; in a very narrow row the free edge can pass the
    // left one, and the width then stops at 0.
    columns.payee = QRect(inner.left(), inner.top(), std::max(0, right - inner.left()), inner.height());
    return columns;
}

ButtonRowDelegate* scheduledListDelegate(QAbstractItemView* view, const ScheduledListModel& model)
{
    return new ScheduledRows(view, model);
}

ScheduledListHeader::ScheduledListHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scheduledListHeader"));
    QFont caption = styledFont(font(), TextStyle::caption);
    caption.setWeight(QFont::DemiBold);
    setFont(caption);
    // Fixed holds the height at what sizeHint gives, while the width stretches with the layout.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ScheduledListHeader::sizeHint() const
{
    return {400, fontMetrics().height() + 2 * kHeaderPadding};
}

void ScheduledListHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(ThemePaint::secondaryText(ThemeStore::shared().effective(), palette()));
    const ScheduledColumns cells = ScheduledColumns::within(rect(), kHeaderPadding);
    const Qt::Alignment leading = Qt::AlignLeft | Qt::AlignVCenter;
    painter.drawText(cells.payee, leading, QStringLiteral("Payee"));
    painter.drawText(cells.repeats, leading, QStringLiteral("Repeats"));
    painter.drawText(cells.next, leading, QStringLiteral("Next due"));
    painter.drawText(cells.amount, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Amount"));
}

} // namespace vesmor
