#include "schedule/ScheduledListDelegate.h"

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
constexpr int kRepeatsWidth = 190;
constexpr int kNextWidth = 110;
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
        line.setLineWidth(rect.width());
        shown << text.mid(line.textStart(), line.textLength()).trimmed();
        if (shown.size() == lines && line.textStart() + line.textLength() < text.size())
            shown.last() = metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, rect.width());
    }
    layout.endLayout();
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

} // namespace

ScheduledColumns ScheduledColumns::within(const QRect& row, int verticalPadding)
{
    const QRect inner = row.adjusted(kSidePadding, verticalPadding, -kSidePadding, -verticalPadding);
    ScheduledColumns columns;
    int right = inner.right() + 1;
    const auto take = [&](int width) {
        const QRect cell(right - width, inner.top(), width, inner.height());
        right -= width + kCellSpacing;
        return cell;
    };
    columns.actions = take(kActionsWidth);
    columns.amount = take(kAmountWidth);
    columns.next = take(kNextWidth);
    columns.repeats = take(kRepeatsWidth);
    columns.payee = QRect(inner.left(), inner.top(), std::max(0, right - inner.left()), inner.height());
    return columns;
}

QList<ButtonRowDelegate::Button> ScheduledListDelegate::buttons(const QModelIndex& index) const
{
    const bool due = holdsRow(index) && model().line(index.row()).row.next.has_value();
    return {
        {enterKey, QStringLiteral("Enter"), {}, QStringLiteral("Record the next one as a real transaction"),
            due},
        {skipKey, QStringLiteral("Skip"), {}, QStringLiteral("Skip the next one without recording it"), due},
        {moreKey, {}, QStringLiteral("ellipsis"), QStringLiteral("More"), true},
    };
}

QRect ScheduledListDelegate::buttonArea(const QRect& row, const QModelIndex&) const
{
    return ScheduledColumns::within(row, kRowPadding).actions;
}

QSize ScheduledListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFont base = view()->font();
    const int payee = QFontMetrics(styledFont(base, TextStyle::headline)).height() + 1
        + QFontMetrics(styledFont(base, TextStyle::caption)).height();
    const int repeats = 2 * QFontMetrics(styledFont(base, TextStyle::callout)).height();
    const int buttons = buttonRects(QRect(0, 0, 1000, 100), QModelIndex()).value(0).height();
    return {option.rect.width(), std::max({payee, repeats, buttons}) + 2 * kRowPadding + 1};
}

void ScheduledListDelegate::paintUnder(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    if (option.state.testFlag(QStyle::State_Selected)) {
        const Theme theme = ThemeStore::shared().effective();
        QColor selection = ThemePaint::selection(theme);
        selection.setAlphaF(float(theme.selectionStrength));
        painter->fillRect(option.rect, selection);
    }
}

void ScheduledListDelegate::paintContent(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ScheduledLine& line = model().line(index.row());
    const Theme theme = ThemeStore::shared().effective();
    const QPalette& palette = option.palette;
    const QColor primary = palette.color(QPalette::Active, QPalette::Text);
    const QColor secondary = ThemePaint::secondaryText(theme, palette);
    const QColor negative = ThemePaint::negative(theme);
    const QFont base = view()->font();

    const ScheduledColumns cells = ScheduledColumns::within(option.rect.adjusted(0, 0, 0, -1), kRowPadding);

    const QFont titleFont = styledFont(base, TextStyle::headline);
    const QFont captionFont = styledFont(base, TextStyle::caption);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int captionHeight = QFontMetrics(captionFont).height();
    const int payeeTop = cells.payee.top() + (cells.payee.height() - titleHeight - 1 - captionHeight) / 2;
    painter->setFont(titleFont);
    painter->setPen(primary);
    drawElided(painter, QRect(cells.payee.left(), payeeTop, cells.payee.width(), titleHeight), line.title,
        Qt::AlignLeft | Qt::AlignVCenter);
    painter->setFont(captionFont);
    painter->setPen(secondary);
    drawElided(painter,
        QRect(cells.payee.left(), payeeTop + titleHeight + 1, cells.payee.width(), captionHeight),
        line.subtitle, Qt::AlignLeft | Qt::AlignVCenter);

    painter->setFont(styledFont(base, TextStyle::callout));
    painter->setPen(primary);
    drawWrapped(painter, cells.repeats, line.repeats, 2);

    painter->setFont(base);
    if (!line.row.next) {
        painter->setPen(secondary);
        drawElided(painter, cells.next, line.next, Qt::AlignLeft | Qt::AlignVCenter);
    } else if (line.overdue) {
        const QFont overdueFont = styledFont(base, TextStyle::caption2);
        const int dateHeight = QFontMetrics(base).height();
        const int overdueHeight = QFontMetrics(overdueFont).height();
        const int top = cells.next.top() + (cells.next.height() - dateHeight - 1 - overdueHeight) / 2;
        painter->setPen(primary);
        drawElided(painter, QRect(cells.next.left(), top, cells.next.width(), dateHeight), line.next,
            Qt::AlignLeft | Qt::AlignVCenter);
        painter->setFont(overdueFont);
        painter->setPen(negative);
        drawElided(painter, QRect(cells.next.left(), top + dateHeight + 1, cells.next.width(), overdueHeight),
            QStringLiteral("Overdue"), Qt::AlignLeft | Qt::AlignVCenter);
        painter->setFont(base);
    } else {
        painter->setPen(primary);
        drawElided(painter, cells.next, line.next, Qt::AlignLeft | Qt::AlignVCenter);
    }

    painter->setPen(line.row.item.amountCents < 0 ? negative : primary);
    drawElided(painter, cells.amount, line.amount, Qt::AlignRight | Qt::AlignVCenter);
}

ScheduledListHeader::ScheduledListHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scheduledListHeader"));
    QFont caption = styledFont(font(), TextStyle::caption);
    caption.setWeight(QFont::DemiBold);
    setFont(caption);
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
