/*
 * Shows a chosen category path on a button and lets the user replace it through a popup with a
 * search field and a list. A click or a typed letter leads to openPanel(), which hands the popup
 * copies of the choices and rules, so later setter calls affect the next popup and not an open
 * one. In the popup, each change of the search text rebuilds the entries and puts the highlight
 * back on the first. A chosen entry travels by signal to pick(), which stores it, closes the popup
 * and reports it.
 */
#include "widgets/CategoryChooser.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "widgets/Glyphs.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace vesmor {

namespace {

constexpr int listWidth = 320;
constexpr int listHeight = 280;

class ChoiceModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setEntries(const QList<CategoryChoice>& entries)
    {
        // The reset makes the view drop what it knew of the old rows, since a new search can
        // change their number and order at once.
        beginResetModel();
        entries_ = entries;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(entries_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= entries_.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return entries_[index.row()].title;
        return {};
    }

private:
    QList<CategoryChoice> entries_;
};

// A row: the title on one line, shortened in the middle, on a rounded accent tint while it is
// the highlighted one.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    // Holds a reference to the panel, not a copy of the highlight, so each paint reads the current
    // one. The delegate belongs to the panel's own list view and so goes with it.
    ChoiceDelegate(const CategoryChoiceList& list, QObject* parent)
        : QStyledItemDelegate(parent)
        , list_(list)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF row = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        // The tint follows the panel's highlight and not the view's selection, which is switched
        // off.
        if (index.row() == list_.highlight()) {
            const QColor tint = ThemePaint::accent(ThemeStore::shared().effective(), option.palette);
            QPainterPath shape;
            shape.addRoundedRect(row, 4, 4);
            painter->fillPath(shape, QColor(tint.red(), tint.green(), tint.blue(), 77));
        }
        const QRect text = option.rect.adjusted(6, 4, -6, -4);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, text.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The 8 pixels match the 4 above and below the text in paint(): a font 16 high gives a row
        // of 24.
        return QSize(listWidth, option.fontMetrics.height() + 8);
    }

private:
    const CategoryChoiceList& list_;
};

// True for plain letters and digits, with or without Shift. Space fails the test and so still
// reaches the button as a press. The check for empty text is needed because all_of is true for an
// empty range, which would let arrow keys through.
bool opensPanel(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty()
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

} // namespace

CategoryChoiceList::CategoryChoiceList(
    const QStringList& choices, const CategoryChoiceRules& rules, const QString& query, QWidget* parent)
    : QWidget(parent, Qt::Popup)
    , choices_(choices)
    , rules_(rules)
{
    setObjectName(QStringLiteral("categoryChoiceList"));
    // Closing destroys the panel, so CategoryChooser holds it by QPointer and builds a new one for
    // each opening.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    search_ = new QLineEdit(query, this);
    search_->setObjectName(QStringLiteral("categorySearch"));
    search_->setPlaceholderText(QStringLiteral("Type to find a category"));
    search_->setClearButtonEnabled(true);
    // Focus stays in the search field while the list is worked, so its arrow and Return keys are
    // caught in eventFilter().
    search_->installEventFilter(this);
    column->addWidget(search_);

    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("categoryList"));
    list_->setFixedSize(listWidth, listHeight);
    list_->setModel(new ChoiceModel(list_));
    list_->setItemDelegate(new ChoiceDelegate(*this, list_));
    // Without this a click on the list would take the focus from the search field.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(true);
    list_->setAutoFillBackground(false);
    column->addWidget(list_);

    // A child of the viewport, so it lies over the empty list. No layout manages it, hence the
    // adjustSize() below.
    nothing_ = new QLabel(QStringLiteral("No matching category"), list_->viewport());
    nothing_->setContentsMargins(6, 6, 6, 6);
    nothing_->setForegroundRole(QPalette::PlaceholderText);
    nothing_->adjustSize();

    connect(search_, &QLineEdit::textChanged, this, [this] {
        // Refill first: setHighlight() scrolls by the new entries.
        refill();
        setHighlight(0);
    });
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.row() < entries_.size())
            Q_EMIT chosen(entries_[index.row()].value);
    });
    refill();
    setHighlight(0);
}

int CategoryChoiceList::highlight() const
{
    // With three entries a stored 5 gives 2. An empty list gives 0, which is no valid row, so
    // callers check for entries before indexing.
    return std::min(highlight_, std::max(int(entries_.size()) - 1, 0));
}

void CategoryChoiceList::refill()
{
    // entries_ and the model's rows must stay in the same order, because a clicked row number is
    // used as an index into entries_.
    entries_ = categoryChoices(choices_, search_->text(), rules_);
    static_cast<ChoiceModel*>(list_->model())->setEntries(entries_);
    nothing_->setVisible(entries_.isEmpty());
}

void CategoryChoiceList::setHighlight(int index)
{
    highlight_ = index;
    // The view knows nothing of highlight_, so it has to be told to repaint.
    list_->viewport()->update();
    if (highlight() < entries_.size())
        list_->scrollTo(list_->model()->index(highlight(), 0));
}

void CategoryChoiceList::pickHighlighted()
{
    // Return with no match does nothing and leaves the panel open.
    if (entries_.isEmpty())
        return;
    Q_EMIT chosen(entries_[highlight()].value);
}

bool CategoryChoiceList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Down:
            // Stops at the last entry: with three, Down on 2 gives min(2, 3) = 2. An empty list
            // stays at 0. Returning true keeps the key from the search field.
            setHighlight(std::min(std::max(int(entries_.size()) - 1, 0), highlight_ + 1));
            return true;
        case Qt::Key_Up:
            setHighlight(std::max(0, highlight_ - 1));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pickHighlighted();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CategoryChoiceList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Sent from the hide event, so a choice, a click elsewhere and a replacement by openPanel()
    // are all reported the same way.
    Q_EMIT closed();
}

CategoryChooser::CategoryChooser(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("categoryChooser"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Category"));
    setCursor(Qt::PointingHandCursor);
    // Reopens with the last search text, which is empty after a choice.
    connect(this, &QAbstractButton::clicked, this, [this] { openPanel(query_); });
    updateAccessibility();
}

void CategoryChooser::setSelection(const QString& path)
{
    if (path == selection_)
        return;
    selection_ = path;
    updateAccessibility();
    update();
}

void CategoryChooser::setChoices(const QStringList& choices)
{
    choices_ = choices;
}

void CategoryChooser::setPlaceholder(const QString& placeholder)
{
    rules_.placeholder = placeholder;
    update();
}

void CategoryChooser::setAllowNone(bool allow)
{
    rules_.allowNone = allow;
}

void CategoryChooser::setAllowNew(bool allow)
{
    rules_.allowNew = allow;
}

void CategoryChooser::setLabel(std::function<QString(const QString&)> label)
{
    rules_.label = std::move(label);
}

void CategoryChooser::openPanel(const QString& query)
{
    // The old panel is still connected here, so closing it emits panelClosed() before the new one
    // appears.
    if (panel_)
        panel_->close();
    // Stored by hand because textChanged is connected after the panel is built and so does not
    // report the starting text.
    query_ = query;
    panel_ = new CategoryChoiceList(choices_, rules_, query, this);
    connect(panel_, &CategoryChoiceList::chosen, this, &CategoryChooser::pick);
    connect(panel_->search(), &QLineEdit::textChanged, this, [this](const QString& text) { query_ = text; });
    connect(panel_, &CategoryChoiceList::closed, this, &CategoryChooser::panelClosed);
    // The placement below needs the final width and height, before the panel is shown.
    panel_->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height() + 2));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Goes above the button when there is no room below. With the button's top at 900, its
        // height 24, a panel 340 high and the area ending at 1079, 926 + 340 is too far, so the
        // panel moves to 900 - 340 - 2 = 558.
        if (at.y() + panel_->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - panel_->height() - 2);
        // The inner max keeps the upper bound from falling below the lower one when the panel is
        // wider than the screen, a case std::clamp does not allow.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - panel_->width())));
    }
    panel_->move(at);
    panel_->show();
    // Typing goes to the search once the panel is up.
    QTimer::singleShot(0, panel_, [panel = panel_] {
        // The panel is the timer's context, so nothing runs if it is destroyed first. end(false)
        // puts the cursor after the text without selecting it, so the next letter adds to the one
        // that opened the panel.
        panel->search()->setFocus(Qt::PopupFocusReason);
        panel->search()->end(false);
    });
}

bool CategoryChooser::isPanelOpen() const
{
    // A closed panel can exist for a moment until its deferred deletion, so the pointer alone does
    // not tell.
    return panel_ && panel_->isVisible();
}

QWidget* CategoryChooser::panel() const
{
    return panel_;
}

QSize CategoryChooser::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(160, metrics.height() + 8);
}

void CategoryChooser::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme theme = ThemeStore::shared().effective();
    const QColor secondary = ThemePaint::secondaryText(theme, palette());
    QColor outline = hasFocus() ? ThemePaint::accent(theme, palette()) : palette().color(QPalette::Text);
    if (!hasFocus())
        outline.setAlphaF(0.4f);
    painter.setPen(QPen(outline, hasFocus() ? 1.5 : 1.0));
    // The half-pixel inset keeps the outline within the widget's edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);

    const int chevron = std::max(8, fontMetrics().height() * 2 / 3);
    const QRect content = rect().adjusted(6, 3, -6, -3);
    // Keeps the text clear of the chevron: a font 18 high gives a chevron of 12 and so 14 pixels
    // reserved.
    const QRect text = content.adjusted(0, 0, -(chevron + 2), 0);
    const bool none = selection_.isEmpty();
    painter.setPen(none ? secondary : palette().color(QPalette::Text));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        fontMetrics().elidedText(none ? rules_.placeholder : selection_, Qt::ElideMiddle, text.width()));
    Glyphs::paint(painter,
        QRectF(content.right() - chevron + 1, content.center().y() - chevron / 2.0, chevron, chevron),
        QStringLiteral("chevron.up.chevron.down"), secondary);
}

void CategoryChooser::keyPressEvent(QKeyEvent* event)
{
    if (opensPanel(event)) {
        // The typed character is handed over as the search text, replacing a remembered one.
        openPanel(event->text());
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CategoryChooser::pick(const QString& value)
{
    setSelection(value);
    // Cleared so that the next click starts with an empty search instead of the one that led to
    // this choice.
    query_.clear();
    if (panel_)
        panel_->close();
    // Sent last, so a receiver finds the new selection in place and the panel closed;
    // panelClosed() has come before it.
    Q_EMIT picked(value);
}

void CategoryChooser::updateAccessibility()
{
    // An empty selection is described as "none" and not by the placeholder drawn on the button.
    setAccessibleDescription(selection_.isEmpty() ? QStringLiteral("none") : selection_);
}

} // namespace vesmor
