/*
 * Shows a donut of slices beside a caption and a scrolling list of the same slices, or a lone text
 * when there are none. New content replaces the slices and their shares together and then rebuilds
 * the rows, so slice, share, palette colour and row go by the same index. The hovered slice is
 * held by the ring, by name, and the rows read it while painting. Row input comes through an event
 * filter, and a choice made in the ring or in a row leaves as the same signal.
 */
#include "accounts/SpendingDonutPanel.h"

#include "core/Money.h"
#include "core/MoneyTotal.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/ColorSwatch.h"
#include "widgets/DonutChart.h"
#include "widgets/Typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vesmor {

namespace {

// Key of the dynamic property that ties a row widget to its slice; painting and event handling
// read the name back from it.
const char* const sliceProperty = "sliceName";

constexpr int ringSize = 170;

} // namespace

SpendingDonutPanel::SpendingDonutPanel(QWidget* parent)
    : QWidget(parent)
    , ring_(new DonutChart(this))
    , content_(new QWidget(this))
    , caption_(new QWidget(content_))
    , heading_(new QLabel(caption_))
    , total_(new QLabel(caption_))
    , period_(new QLabel(caption_))
    , list_(new QScrollArea(content_))
    , empty_(new QLabel(this))
{
    setObjectName(QStringLiteral("spendingDonut"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(content_);
    empty_->setObjectName(QStringLiteral("donutEmptyText"));
    empty_->setAlignment(Qt::AlignCenter);
    setTextRole(empty_, TextRole::secondary);
    stack->addWidget(empty_);

    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The ring was created as a child of the panel; it moves under content_ so that hiding
    // content_ for an empty period hides the ring as well.
    ring_->setParent(content_);
    ring_->setFixedSize(ringSize, ringSize);
    ring_->setInner(0.48);
    ring_->setTooltip([this](const QString& id) { return tooltip(id); });
    row->addWidget(ring_);

    auto* captionColumn = new QVBoxLayout(caption_);
    captionColumn->setContentsMargins(0, 0, 0, 0);
    captionColumn->setSpacing(2);
    setTextStyle(heading_, TextStyle::caption);
    setTextRole(heading_, TextRole::secondary);
    heading_->setTextFormat(Qt::PlainText);
    setTextStyle(total_, TextStyle::title3);
    QFont semibold = total_->font();
    semibold.setWeight(QFont::DemiBold);
    total_->setFont(semibold);
    setTextStyle(period_, TextStyle::caption);
    setTextRole(period_, TextRole::secondary);
    captionColumn->addStretch();
    captionColumn->addWidget(heading_);
    captionColumn->addWidget(total_);
    captionColumn->addWidget(period_);
    captionColumn->addStretch();
    row->addWidget(caption_);

    list_->setFrameShape(QFrame::NoFrame);
    // The rows sit straight on the card.
    list_->viewport()->setAutoFillBackground(false);
    list_->setWidgetResizable(true);
    list_->setMaximumWidth(360);
    // A bar that is always there keeps the width left for the rows the same whether or not the
    // slices overflow.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget(list_);
    holder->setAutoFillBackground(false);
    listColumn_ = new QVBoxLayout(holder);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(0);
    // This stretch stays the last item of the column and pushes the rows to the top; addRow
    // inserts in front of it.
    listColumn_->addStretch();
    list_->setWidget(holder);
    row->addWidget(list_, 1);
    row->addStretch(0);

    connect(ring_, &DonutChart::selected, this, &SpendingDonutPanel::chosen);
    // Rows paint their mark from the ring's hovered id, so a change made by pointing at the ring
    // has to repaint them.
    connect(ring_, &DonutChart::hoveredChanged, this, [this] {
        for (QWidget* line : std::as_const(rows_))
            line->update();
    });
}

void SpendingDonutPanel::setContent(const QList<RegisterChart::Slice>& slices, const QString& heading,
    const QString& period, const QString& emptyText)
{
    slices_ = slices;
    // Worked out over the whole list at once and kept index for index with slices_; tooltip and
    // addRow look shares up by the slice's position.
    shares_ = RegisterChart::shares(slices);
    empty_->setText(emptyText);
    empty_->setVisible(slices.isEmpty());
    content_->setVisible(!slices.isEmpty());
    MoneyTotal total;
    QList<DonutSlice> sectors;
    for (qsizetype i = 0; i < slices.size(); ++i) {
        total += slices.at(i).cents;
        // The colour goes by position, and addRow asks for the same index, which is what makes a
        // row's swatch match its sector.
        sectors.append({slices.at(i).name, double(slices.at(i).cents), ThemePaint::paletteColor(int(i))});
    }
    // The hovered name may be missing from the new slices. It is dropped before they are set, or
    // the ring would go on marking a slice that is gone.
    if (hoveredID() && std::none_of(slices.cbegin(), slices.cend(),
                           [this](const RegisterChart::Slice& s) { return s.name == *hoveredID(); }))
        ring_->setHoveredID(std::nullopt);
    ring_->setSlices(sectors);
    heading_->setText(heading);
    const std::optional<qint64> sum = total.value();
    // The sum may have no value; the caption then shows the text formatTotal gives for a missing
    // total instead of a number.
    total_->setText(sum ? Money::formatWithSymbol(*sum) : Money::formatTotal(sum));
    period_->setText(period);
    caption_->setAccessibleName(heading + QStringLiteral(", ") + total_->text() + QStringLiteral(", ") + period);
    rebuildRows();
}

std::optional<QString> SpendingDonutPanel::hoveredID() const
{
    return ring_->hoveredID();
}

void SpendingDonutPanel::setHoveredID(const std::optional<QString>& id)
{
    ring_->setHoveredID(id);
    for (QWidget* line : std::as_const(rows_))
        line->update();
}

// Finds the slice by name and takes its share from the same index. A slice with share 25 and count
// 3 gets "(25%)" after its amount and "3 Transactions & Splits" as its third line. An unknown name
// comes back with two blank lines.
std::array<QString, 3> SpendingDonutPanel::tooltip(const QString& name) const
{
    for (qsizetype i = 0; i < slices_.size(); ++i) {
        const RegisterChart::Slice& slice = slices_.at(i);
        if (slice.name != name)
            continue;
        return {slice.name,
            Money::formatWithSymbol(slice.cents) + QStringLiteral(" (") + QString::number(shares_.value(i))
                + QStringLiteral("%)"),
            QString::number(slice.count) + QStringLiteral(" Transactions & Splits")};
    }
    return {name, QString(), QString()};
}

void SpendingDonutPanel::rebuildRows()
{
    // Old rows are hidden at once, so they leave the layout's space, but are destroyed later
    // through the event loop, since one of them may still be in use further up the call stack.
    for (QWidget* line : std::as_const(rows_)) {
        line->hide();
        line->deleteLater();
    }
    rows_.clear();
    for (qsizetype i = 0; i < slices_.size(); ++i)
        addRow(int(i));
}

void SpendingDonutPanel::addRow(int index)
{
    const RegisterChart::Slice& slice = slices_.at(index);
    const QString share = QString::number(shares_.value(index));
    auto* line = new QWidget(listColumn_->parentWidget());
    line->setObjectName(QStringLiteral("sliceRow"));
    line->setProperty(sliceProperty, slice.name);
    line->setFocusPolicy(Qt::StrongFocus);
    line->setAttribute(Qt::WA_Hover);
    line->setCursor(Qt::PointingHandCursor);
    line->installEventFilter(this);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(8);
    auto* swatch = new ColorSwatch(ThemePaint::paletteColor(index), 12, 2, line);
    swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(swatch);
    auto* name = new QLabel(slice.name, line);
    name->setTextFormat(Qt::PlainText);
    row->addWidget(name);
    row->addStretch();
    auto* percent = new QLabel(share + QLatin1Char('%'), line);
    setTextStyle(percent, TextStyle::caption);
    setTextRole(percent, TextRole::secondary);
    row->addWidget(percent);
    auto* amount = new QLabel(Money::formatWithSymbol(slice.cents), line);
    row->addWidget(amount);
    // The labels let the mouse through, as the swatch does, so that a click anywhere on the row
    // reaches the row widget that the event filter watches.
    for (QLabel* label : line->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setAccessibleName(slice.name + QStringLiteral(", ") + Money::formatWithSymbol(slice.cents)
        + QStringLiteral(", ") + share + QStringLiteral(" percent"));
    line->setAccessibleDescription(QStringLiteral("Shows only the transactions in this category"));
    rows_.append(line);
    // Rows awaiting deletion may still be counted in the column, but the stretch is last all the
    // same, so count() - 1 places the new row after the earlier ones and before the stretch.
    listColumn_->insertWidget(listColumn_->count() - 1, line);
}

void SpendingDonutPanel::paintRow(QWidget* line)
{
    QPainter painter(line);
    const Theme& theme = ThemeStore::shared().effective();
    const QColor accent = ThemePaint::accent(theme, palette());
    // hoveredID() is an optional: with nothing hovered it equals no name, so no row gets the wash.
    if (hoveredID() == line->property(sliceProperty).toString()) {
        QColor wash = accent;
        wash.setAlphaF(0.12f);
        painter.fillRect(line->rect(), wash);
    }
    if (ThemePaint::showsFocus(line))
        ThemePaint::drawFocusRing(painter, QRectF(line->rect()), palette(), 3);
}

bool SpendingDonutPanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* line = qobject_cast<QWidget*>(watched);
    // Membership in rows_ is the test, so late events of a row that has been replaced but not yet
    // destroyed are not acted on.
    if (!line || !rows_.contains(line))
        return QWidget::eventFilter(watched, event);
    const QString name = line->property(sliceProperty).toString();
    // Choosing rebuilds the rows, so it waits until this row's event is over.
    const auto choose = [this, name] {
        QMetaObject::invokeMethod(this, [this, name] { Q_EMIT chosen(name); }, Qt::QueuedConnection);
    };
    switch (event->type()) {
    case QEvent::Enter:
        setHoveredID(name);
        break;
    case QEvent::Leave:
        // Clears the mark only if it is still this row's own, so a mark set meanwhile for another
        // slice survives.
        if (hoveredID() == name)
            setHoveredID(std::nullopt);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            choose();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            choose();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The focus ring is drawn by paintRow, so gaining or losing focus needs a repaint.
        line->update();
        break;
    case QEvent::Paint:
        // Painted ahead of the row's own handling; returning false below lets the paint event go
        // on, and the child labels then draw on top of the wash.
        paintRow(line);
        break;
    default:
        break;
    }
    return false;
}

} // namespace vesmor
