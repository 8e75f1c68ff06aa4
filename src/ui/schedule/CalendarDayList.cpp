/*
 * Shows all entries of one day in a popup list and reports the one the user picks. The constructor
 * copies the entries into a small read-only model, and the delegate paints each row straight from
 * that model, with the fills and amount texts the calendar cells use. `popUp` then sizes and
 * places the finished window beside an anchor. Picking a row closes the popup first and emits the
 * entry after that, while hiding it for whatever reason emits `closed`.
 */
#include "schedule/CalendarDayList.h"

#include "schedule/CalendarCell.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vesmor {

// The entries are set once and never change, so the references `entry` hands out stay valid as
// long as the model lives.
class CalendarDayListModel : public QAbstractListModel {
public:
    explicit CalendarDayListModel(QList<CalendarEntry> entries, QObject* parent)
        : QAbstractListModel(parent)
        , entries_(std::move(entries))
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat list: rows have no children.
        return parent.isValid() ? 0 : int(entries_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= entries_.size())
            return {};
        const CalendarEntry& entry = entries_[index.row()];
        switch (role) {
        case Qt::DisplayRole:
            // The delegate doesn't draw from this role; the view's own type-to-find search reads
            // it.
            return entry.payee;
        case Qt::AccessibleTextRole:
            return CalendarCell::entryLabel(entry);
        default:
            return {};
        }
    }

    // Does not check the row; callers pass the row of a valid index of this model.
    const CalendarEntry& entry(int row) const { return entries_[row]; }

private:
    QList<CalendarEntry> entries_;
};

namespace {

constexpr int rowSpacing = 4;

// One entry as a filled plate: the clock of an occurrence, the payee over the account, the amount.
class DayListDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference, so the model must be alive whenever a row is painted. Rows are looked up
    // by `index.row()`, which holds only while the view shows this very model, with no sorting or
    // filtering proxy between.
    DayListDelegate(const CalendarDayListModel& model, QObject* parent)
        : QStyledItemDelegate(parent)
        , model_(model)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        const QFontMetrics body(option.font);
        const QFontMetrics caption(styledFont(option.font, TextStyle::caption));
        // The 6 is the 3 pixels `paint` leaves above and below the texts. With a body height of 17
        // and a caption height of 14 a row is 17 + 14 + 6 + 4 = 41 high.
        return QSize(300, body.height() + caption.height() + 6 + rowSpacing);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const CalendarEntry& entry = model_.entry(index.row());
        const Theme theme = ThemeStore::shared().effective();
        const QPalette& palette = option.palette;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The gap between plates is part of each row and is simply left unpainted at its bottom.
        const QRectF plate = QRectF(option.rect).adjusted(0, 0, 0, -rowSpacing);
        QPainterPath shape;
        shape.addRoundedRect(plate, 4, 4);
        painter->fillPath(shape, CalendarCell::entryFill(entry, theme, palette));
        if (option.state & QStyle::State_MouseOver)
            painter->fillPath(shape, CalendarCell::secondary(palette, 0.1));
        QRectF inner = plate.adjusted(6, 3, -6, -3);
        const QColor ink = palette.color(QPalette::WindowText);
        if (entry.kind == CalendarEntry::Kind::scheduled) {
            Glyphs::paint(
                *painter, QRectF(inner.left(), inner.center().y() - 6, 12, 12), QStringLiteral("clock"), ink);
            inner.setLeft(inner.left() + 18);
        }
        const QString amount = CalendarCell::amountText(entry.amountCents);
        const double amountWidth = QFontMetricsF(option.font).horizontalAdvance(amount);
        painter->setFont(option.font);
        painter->setPen(ink);
        painter->drawText(inner, Qt::AlignRight | Qt::AlignVCenter, amount);
        // The amount is drawn whole and the names share what is left: an inner width of 300 and an
        // amount of 60 leave 300 - 60 - 12 = 228 for payee and account, each elided to that.
        const double room = std::max(0.0, inner.width() - amountWidth - 12);
        const QFontMetricsF body(option.font);
        const QRectF payeeRect(inner.left(), inner.top(), room, body.height());
        painter->drawText(
            payeeRect, Qt::AlignLeft | Qt::AlignVCenter, body.elidedText(entry.payee, Qt::ElideRight, room));
        const QFont captionFont = styledFont(option.font, TextStyle::caption);
        painter->setFont(captionFont);
        painter->setPen(ThemePaint::secondaryText(theme, palette));
        painter->drawText(QRectF(inner.left(), payeeRect.bottom(), room, inner.bottom() - payeeRect.bottom()),
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(captionFont).elidedText(entry.accountName, Qt::ElideRight, room));
        painter->restore();
    }

private:
    const CalendarDayListModel& model_;
};

} // namespace

CalendarDayList::CalendarDayList(const QString& dayISO, const QList<CalendarEntry>& entries, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , day_(dayISO)
    , entries_(entries)
{
    setObjectName(QStringLiteral("calendarDayList"));
    // Closing deletes the popup, so it has to be created with `new` and not be used once it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(340);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);

    title_ = new QLabel(CalendarCell::dayTitle(dayISO), this);
    setTextStyle(title_, TextStyle::headline);
    column->addWidget(title_);

    model_ = new CalendarDayListModel(entries, this);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("calendarDayEntries"));
    list_->setAccessibleName(title_->text());
    list_->setModel(model_);
    // A view doesn't take ownership of its delegate or its model; their parents delete them.
    list_->setItemDelegate(new DayListDelegate(*model_, list_));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(true);
    list_->setMouseTracking(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Asks the delegate, so model and delegate must be set before this. An empty list gives -1,
    // which the lower bound of 1 absorbs. At 41 pixels a row, three entries make 123, while eight
    // would make 328 and are held to 320 and scroll.
    const int rowHeight = list_->sizeHintForRow(0);
    list_->setFixedHeight(
        std::min(320, std::max(1, rowHeight) * int(std::max<qsizetype>(1, entries.size()))));
    column->addWidget(list_);

    // The entry is copied before closing. `close` hides the popup, so listeners get `closed`
    // before `entryChosen`; the deletion it schedules waits for the event loop, which is why the
    // signal can still be sent. A slot on `closed` must therefore not delete the popup directly.
    const auto choose = [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        const CalendarEntry entry = model_->entry(index.row());
        close();
        Q_EMIT entryChosen(entry);
    };
    connect(list_, &QListView::clicked, this, choose);
    connect(list_, &QListView::activated, this, choose);
}

// `anchor` is in global coordinates. The size is settled first because the placement depends on
// it: the popup goes 4 pixels below the anchor, or above it when it would pass the bottom of the
// screen. If no screen holds the anchor's centre, it stays below, unadjusted.
void CalendarDayList::popUp(const QRect& anchor)
{
    adjustSize();
    QPoint place(anchor.left(), anchor.bottom() + 4);
    if (const QScreen* screen = QGuiApplication::screenAt(anchor.center())) {
        const QRect room = screen->availableGeometry();
        if (place.y() + height() > room.bottom())
            place.setY(anchor.top() - height() - 4);
        // `std::clamp` needs an upper bound no smaller than the lower one, which the inner `max`
        // ensures on a screen narrower than the popup.
        place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - width())));
    }
    move(place);
    show();
    list_->setFocus();
    // Gives the arrow keys a row to start from.
    if (model_->rowCount() > 0)
        list_->setCurrentIndex(model_->index(0));
}

void CalendarDayList::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

} // namespace vesmor
