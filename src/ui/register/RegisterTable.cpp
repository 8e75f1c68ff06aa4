#include "register/RegisterTable.h"

#include "editor/InlineEditor.h"
#include "register/RegisterDelegate.h"
#include "register/RegisterHeader.h"
#include "register/RegisterModel.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace vesmor {

namespace {

// What a section holds beyond its column's width: the room after the cell, and before the
// first and after the last cell of a row.
int sectionExtra(int section, int count)
{
    if (section == 0)
        return RegisterColumns::inset + RegisterColumns::spacing;
    if (section == count - 1)
        return RegisterColumns::inset;
    return RegisterColumns::spacing;
}

// The table as a whole never gets narrower than its columns need plus this much.
constexpr int trailingRoom = 20;

} // namespace

RegisterTable::RegisterTable(RegisterModel& model, QWidget* parent)
    : QTableView(parent)
    , model_(model)
    , header_(new RegisterHeader(model, this))
{
    setObjectName(QStringLiteral("registerTable"));
    setHorizontalHeader(header_);
    setModel(&model_);
    setItemDelegate(new RegisterDelegate(model_, this));
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    // Rows are walked with the arrows; Tab leaves the list for the footer's buttons.
    setTabKeyNavigation(false);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    // The table draws its own focus ring, in the theme's accent.
    setAttribute(Qt::WA_MacShowFocusRect, false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(RegisterDelegate::rowHeight(font()));
    // Below what a user may drag a column to (the layout keeps that), so that fitting a narrow
    // pane can take the text columns further.
    header_->setMinimumSectionSize(RegisterColumns::narrowestCell + RegisterColumns::spacing);
    header_->setStretchLastSection(false);
    connect(header_, &QHeaderView::sectionResized, this, &RegisterTable::sectionDragged);
    // Connected after the header's own handling of the same changes, so that the flag covers it.
    const auto followModel = [this] { followingModel_ = true; };
    connect(&model_, &QAbstractItemModel::layoutAboutToBeChanged, this, followModel);
    connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this, followModel);
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        followingModel_ = false;
        applyColumnWidths();
    });
    connect(&model_, &QAbstractItemModel::layoutChanged, this, [this] {
        followingModel_ = false;
        setEditorHeight(editorHeight_);
    });
}

void RegisterTable::setColumnLayout(const ColumnLayout& layout)
{
    layout_ = layout;
    applyColumnWidths();
}

void RegisterTable::applyColumnWidths()
{
    const int count = model_.columnCount();
    if (count == 0)
        return;
    applyingWidths_ = true;
    QList<RegisterColumn> columns;
    QList<int> cells;
    int extras = trailingRoom;
    int extrasToMoney = 0;
    for (int section = 0; section < count; ++section) {
        const RegisterColumn column = model_.column(section);
        columns << column;
        cells << (column == RegisterColumn::icon ? RegisterColumns::iconWidth
                                                 : int(std::lround(layout_.w(RegisterColumns::key(column)))));
        extras += sectionExtra(section, count);
    }
    const int money = RegisterColumns::lastMoneyColumn(columns);
    for (int section = 0; section <= money; ++section)
        extrasToMoney += sectionExtra(section, count);
    const int room = viewport()->width();
    // Whichever column ends up last keeps the inset after it, a little more than spacing.
    const int lastInset = RegisterColumns::inset - RegisterColumns::spacing;
    cells = RegisterColumns::fitted(columns, cells, room - extras - lastInset, room - extrasToMoney - lastInset,
        figureWidths(), model_.reconciling());

    // A column given up (width 0) is hidden; the others take their room around it.
    QList<int> shown;
    for (int section = 0; section < count; ++section) {
        const bool hidden = cells.at(section) == 0;
        header_->setSectionHidden(section, hidden);
        if (!hidden)
            shown << section;
    }
    shownWidths_.clear();
    QHash<int, int> widths;
    int total = 0;
    int memo = -1;
    for (int at = 0; at < shown.size(); ++at) {
        const int section = shown.at(at);
        shownWidths_.insert(RegisterColumns::key(columns.at(section)), cells.at(section));
        widths.insert(section, cells.at(section) + sectionExtra(at, int(shown.size())));
        total += widths.value(section);
        if (columns.at(section) == RegisterColumn::memo)
            memo = section;
    }
    for (int section = 0; section < count; ++section) {
        if (cells.at(section) == 0)
            shownWidths_.insert(RegisterColumns::key(columns.at(section)), 0);
    }
    // The memo takes whatever the window has left; the last column keeps the trailing room,
    // unless giving up some of it is all that keeps the table from scrolling sideways.
    const int spare = room - trailingRoom - total;
    if (memo >= 0 && spare > 0) {
        widths[memo] += spare;
        shownWidths_[RegisterColumns::key(RegisterColumn::memo)] += spare;
        total += spare;
    }
    widths[shown.last()] += room - total >= 0 ? std::min(room - total, trailingRoom) : trailingRoom;
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setSectionResizeMode(0, QHeaderView::Fixed);
    for (int section : std::as_const(shown))
        header_->resizeSection(section, widths.value(section));
    applyingWidths_ = false;
    Q_EMIT widthsApplied();
}

int RegisterTable::shownWidth(const QString& key) const
{
    return shownWidths_.value(key, int(std::lround(layout_.w(key))));
}

RegisterColumns::FigureWidths RegisterTable::figureWidths() const
{
    const QFontMetrics metrics(font());
    // Room for the text and a little air, as the cells draw it.
    constexpr int air = 6;
    constexpr int readableLetters = 16;
    // The check number's column is narrow by nature: it keeps its whole title (semibold, with
    // room for the sort mark) rather than show "Ch…", and is given up whole where that is too wide.
    QFont titleFont = header_->font();
    titleFont.setWeight(QFont::DemiBold);
    const int checkTitle = QFontMetrics(titleFont).horizontalAdvance(
                               RegisterColumns::title(RegisterColumn::check, model_.amountTitles()))
        + RegisterHeader::sortMarkWidth + 2;
    return {metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + air,
        std::max(metrics.horizontalAdvance(QStringLiteral("0000")) + air, checkTitle),
        metrics.horizontalAdvance(QStringLiteral("-00,000.00")) + air,
        metrics.horizontalAdvance(QString(readableLetters, QLatin1Char('n'))) + air,
        InlineEditor::fieldChrome(*this)};
}

void RegisterTable::sectionDragged(int section, int, int newSize)
{
    if (applyingWidths_ || followingModel_ || section == 0 || section >= model_.columnCount()
        || header_->isSectionHidden(section))
        return;
    // The room around a cell depends on where it stands among the columns shown.
    int at = 0;
    int shown = 0;
    for (int other = 0; other < model_.columnCount(); ++other) {
        if (header_->isSectionHidden(other))
            continue;
        if (other < section)
            ++at;
        ++shown;
    }
    int width = newSize - sectionExtra(at, shown);
    if (at == shown - 1)
        width -= trailingRoom;
    layout_.set(RegisterColumns::key(model_.column(section)), width);
    applyColumnWidths();
    Q_EMIT columnLayoutChanged();
}

void RegisterTable::setEditorHeight(int height)
{
    editorHeight_ = height;
    const int row = model_.editorRow();
    const int tallRow = row >= 0 && height > 0 ? row : -1;
    if (tallRow_ >= 0 && tallRow_ != tallRow)
        restoreRowHeights();
    tallRow_ = tallRow;
    if (tallRow >= 0)
        verticalHeader()->resizeSection(tallRow, height);
}

void RegisterTable::restoreRowHeights()
{
    // The header carries a row's height across a change of layout to whatever row takes its
    // place, so the row that follows a closed editor would keep the editor's height.
    QHeaderView* header = verticalHeader();
    const int normal = header->defaultSectionSize();
    for (int section = 0; section < header->count(); ++section) {
        if (header->sectionSize(section) != normal)
            header->resizeSection(section, normal);
    }
}

void RegisterTable::setEditing(bool editing)
{
    editing_ = editing;
    viewport()->update();
}

void RegisterTable::revealRow(int row, bool centre)
{
    if (row < 0 || row >= model_.rowCount())
        return;
    scrollTo(model_.index(row, 0),
        centre ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
}

void RegisterTable::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    pressPoint_ = point;
    pressRow_ = -1;
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const int row = rowAtPoint(point);
    if (row >= 0 && model_.kind(row) != RegisterModel::Kind::editor) {
        pressRow_ = row;
        Q_EMIT rowClicked(row, event->modifiers(), point);
    }
    event->accept();
}

void RegisterTable::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && pressRow_ >= 0
        && (event->position().toPoint() - pressPoint_).manhattanLength()
            >= QApplication::startDragDistance()) {
        const int row = pressRow_;
        pressRow_ = -1;
        Q_EMIT dragRequested(row);
    }
    event->accept();
}

void RegisterTable::mouseReleaseEvent(QMouseEvent* event)
{
    pressRow_ = -1;
    event->accept();
}

void RegisterTable::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPoint point = event->position().toPoint();
    const int row = rowAtPoint(point);
    if (row >= 0)
        Q_EMIT rowDoubleClicked(row, point);
    event->accept();
}

void RegisterTable::contextMenuEvent(QContextMenuEvent* event)
{
    // The row under the pointer becomes current before the menu opens; below the last row the
    // selection stays as it is.
    setFocus(Qt::PopupFocusReason);
    event->accept();
    // From the keyboard the menu belongs at the current row, not where the pointer happens to be.
    if (event->reason() != QContextMenuEvent::Mouse) {
        Q_EMIT menuKeyPressed();
        return;
    }
    Q_EMIT contextMenuAt(rowAtPoint(event->pos()), event->globalPos());
}

void RegisterTable::keyPressEvent(QKeyEvent* event)
{
    if (editing_) {
        event->ignore();
        return;
    }
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Down:
        Q_EMIT moveRequested(+1, shift);
        break;
    case Qt::Key_Up:
        Q_EMIT moveRequested(-1, shift);
        break;
    // Home and End select the first and the last row, not only scroll to them, so that what the
    // keys reach next (Return to edit, the menu key) is the row in view.
    case Qt::Key_Home:
        Q_EMIT moveRequested(-(model_.rowCount() + 1), shift);
        break;
    case Qt::Key_End:
        Q_EMIT moveRequested(model_.rowCount() + 1, shift);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT editRequested();
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        Q_EMIT deleteRequested();
        break;
    case Qt::Key_Menu:
        Q_EMIT menuKeyPressed();
        break;
    case Qt::Key_F10:
        if (!shift) {
            QTableView::keyPressEvent(event);
            return;
        }
        Q_EMIT menuKeyPressed();
        break;
    default:
        // Page keys scroll the list as usual.
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void RegisterTable::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!hasFocus() || editing_)
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ThemePaint::accent(ThemeStore::shared().effective(), palette()), 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1), 2, 2);
}

void RegisterTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

void RegisterTable::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Moved pixels would carry the focus ring along: it is drawn afresh.
    if (hasFocus() && !editing_)
        viewport()->update();
}

void RegisterTable::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    viewport()->update();
}

void RegisterTable::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

} // namespace vesmor
