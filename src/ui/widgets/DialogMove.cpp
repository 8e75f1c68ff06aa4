/*
 * Shows dialogs as cards inside the window, with a plain QDialog where no host is found.
 * MovableSheet holds the item being presented, builds its content and hands it to DialogHost with
 * a close action. The host keeps stack_ and cards_ in parallel, index for index, and after each
 * change enables only the top card, then moves the keyboard focus. Closing runs the other way: the
 * card calls the action, the sheet clears its item, and that takes the card off the host.
 * DialogLayer centres the cards, adds their drag offset and paints backdrop and shadows.
 */
#include "widgets/DialogMove.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

constexpr double cardRadius = 12;
constexpr double backdropOpacity = 0.25;
constexpr double borderOpacity = 0.18;
constexpr double shadowOpacity = 0.35;
constexpr int shadowBoxRadius = 11; // three box passes of this radius: a blur of about 22 px
constexpr int minimumDragDistance = 2;
constexpr int sideRoom = 24; // kept between a card and the window's edges

// Three passes of a box blur along each axis, close enough to a Gaussian for a shadow.
void blurAlpha(QImage& image, int radius)
{
    const int width = image.width();
    const int height = image.height();
    std::vector<int> line(std::max(width, height));
    // Blurs `count` lines of `length` pixels in place; `pixel` returns a reference to one byte, so
    // the same code serves rows and columns.
    auto pass = [&](int count, int length, auto pixel) {
        for (int i = 0; i < count; ++i) {
            // The line is copied first because the loop below overwrites pixels the sliding window
            // still has to read.
            for (int j = 0; j < length; ++j)
                line[j] = pixel(i, j);
            // The sum for the first pixel; positions before the start or past the end repeat the
            // edge pixel.
            int sum = 0;
            for (int j = -radius; j <= radius; ++j)
                sum += line[std::clamp(j, 0, length - 1)];
            for (int j = 0; j < length; ++j) {
                pixel(i, j) = sum / (2 * radius + 1);
                sum += line[std::min(j + radius + 1, length - 1)] - line[std::max(j - radius, 0)];
            }
        }
    };
    for (int n = 0; n < 3; ++n) {
        // Works on images of one byte per pixel only, such as Format_Alpha8.
        pass(height, width, [&](int y, int x) -> uchar& { return image.scanLine(y)[x]; });
        pass(width, height, [&](int x, int y) -> uchar& { return image.scanLine(y)[x]; });
    }
}

// The draggable band along the top of a card, with its grip in the middle.
class DragStrip : public QWidget {
public:
    explicit DragStrip(DialogFrame* card)
        : QWidget(card)
        , card_(card)
    {
        setFixedHeight(DialogFrame::stripHeight);
        setToolTip(QStringLiteral("Drag here to move this window"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor grip = ThemePaint::secondaryText(ThemeStore::shared().effective(), palette());
        grip.setAlphaF(grip.alphaF() * 0.45f);
        const QRectF capsule(width() / 2.0 - 23, height() / 2.0 - 2, 46, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(grip);
        painter.drawRoundedRect(capsule, 2, 2);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        pressed_ = true;
        dragging_ = false;
        // Global coordinates, because the strip moves along with the card and local ones would
        // shift during the drag.
        start_ = event->globalPosition().toPoint();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!pressed_)
            return;
        const QPoint translation = event->globalPosition().toPoint() - start_;
        // A shift of 1 px each way (about 1.4) is still a click. Once the drag has begun the
        // threshold no longer counts, so the card can be brought back to its start.
        if (!dragging_ && std::hypot(translation.x(), translation.y()) < minimumDragDistance)
            return;
        dragging_ = true;
        card_->setLiveDrag(translation);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!pressed_)
            return QWidget::mouseReleaseEvent(event);
        pressed_ = false;
        if (dragging_)
            card_->endDrag(event->globalPosition().toPoint() - start_);
        dragging_ = false;
    }

private:
    DialogFrame* card_;
    bool pressed_ = false;
    bool dragging_ = false;
    QPoint start_;
};

// Lists, tables and scroll views take the room they are given; forms keep their own size.
bool canGrow(const QWidget* view, Qt::Orientation orientation)
{
    auto expands = [orientation](const QWidget* widget) {
        const QSizePolicy policy = widget->sizePolicy();
        return bool((orientation == Qt::Horizontal ? policy.horizontalPolicy() : policy.verticalPolicy())
            & QSizePolicy::ExpandFlag);
    };
    if (expands(view))
        return true;
    const QList<QAbstractScrollArea*> areas = view->findChildren<QAbstractScrollArea*>();
    // Hidden areas are passed over, so a list that is not shown does not stretch the card.
    return std::any_of(areas.cbegin(), areas.cend(),
        [&](const QAbstractScrollArea* area) { return !area->isHidden() && expands(area); });
}

void focusFirstIn(QWidget* card)
{
    // The focus chain is a ring through the whole window, so widgets outside the card are skipped
    // and the walk ends on coming back to the card.
    for (QWidget* next = card->nextInFocusChain(); next && next != card; next = next->nextInFocusChain()) {
        if (card->isAncestorOf(next) && next->isEnabled() && next->isVisibleTo(card)
            && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    card->setFocus(Qt::OtherFocusReason);
}

} // namespace

// The layer over the window content: the backdrop, the cards' shadows and the cards. It is
// hidden while the stack is empty, so every click reaches the content; while shown it takes
// the clicks that miss the cards and does nothing with them.
class DialogLayer : public QWidget {
public:
    // Holds the host's own card list by reference, so layout and painting follow each change to
    // it. The explicit hide() keeps the layer from appearing along with the window.
    DialogLayer(DialogHost* host, const QList<DialogFrame*>& cards)
        : QWidget(host)
        , cards_(cards)
    {
        hide();
    }

    void layoutCards()
    {
        for (DialogFrame* card : cards_) {
            // `this->` is needed: the new local `size` already hides the method in its own
            // initialiser.
            const QSize size = card->sizeIn(this->size());
            // A 400 x 300 card in a 1000 x 700 layer stands at (300, 200), before the user's
            // offset is added.
            const QPoint centred((width() - size.width()) / 2, (height() - size.height()) / 2);
            card->setGeometry(QRect(centred + card->offset(), size));
        }
        // The shadows are painted by the layer, not by the cards, so it must repaint whenever a
        // card moves.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, float(backdropOpacity)));
        for (DialogFrame* card : cards_) {
            if (!card->isVisible())
                continue;
            const QImage& shadow = card->shadow();
            // The image is larger than the card by the margin on each side: a card at (300, 200)
            // has its shadow drawn at (267, 175), which includes the drop of 8.
            const QPoint at = card->pos() - QPoint(DialogFrame::shadowMargin, DialogFrame::shadowMargin)
                + QPoint(0, DialogFrame::shadowDrop);
            painter.drawImage(at, shadow);
        }
    }

    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    const QList<DialogFrame*>& cards_;
};

DialogHost::DialogHost(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , content_(content)
    , layer_(nullptr)
{
    content_->setParent(this);
    // Setting a new parent hides a widget, so the content has to be shown again.
    content_->show();
    layer_ = new DialogLayer(this, cards_);
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works wherever the focus is in the window, but is enabled only while a card is shown,
    // so that otherwise the key is left to the content.
    escape_->setContext(Qt::WindowShortcut);
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, this, &DialogHost::closeTop);
}

void DialogHost::present(const QUuid& key, QWidget* view, std::function<void()> close)
{
    // The focus must be noted before stackDidChange(), because disabling a widget takes the
    // keyboard away from it. The content's widget is noted only for the first card; later ones
    // note the widget of the card they cover.
    if (stack_.isEmpty())
        contentFocus_ = content_->focusWidget();
    else if (QWidget* focused = QApplication::focusWidget(); focused && cardContaining(focused) == cards_.constLast())
        cards_.constLast()->setCoveredFocus(focused);
    // Runs backwards so that removals do not shift the indexes still to visit; both lists lose the
    // same index to stay parallel.
    for (qsizetype i = stack_.size() - 1; i >= 0; --i) {
        if (stack_.at(i).key == key) {
            // The same content may be handed over again; it must outlive the old card.
            if (stack_.at(i).view == view && view)
                view->setParent(nullptr);
            stack_.removeAt(i);
            DialogFrame* old = cards_.takeAt(i);
            old->retire();
            old->hide();
            old->deleteLater();
        }
    }
    Entry entry {QUuid::createUuid(), key, view, std::move(close)};
    stack_.append(entry);
    auto* card = new DialogFrame(entry, layer_);
    cards_.append(card);
    connect(card, &DialogFrame::moved, layer_, &DialogLayer::layoutCards);
    // A child added to a parent that is already visible stays hidden until shown.
    card->show();
    stackDidChange();
    focusTop();
}

void DialogHost::remove(const QUuid& key)
{
    bool removed = false;
    for (qsizetype i = stack_.size() - 1; i >= 0; --i) {
        if (stack_.at(i).key != key)
            continue;
        stack_.removeAt(i);
        DialogFrame* card = cards_.takeAt(i);
        card->retire();
        // Deleted later: the close may come from a button inside this very card.
        card->hide();
        card->deleteLater();
        removed = true;
    }
    if (!removed)
        return;
    // Enables the card or content beneath first, since a disabled widget cannot take the focus
    // handed back below.
    stackDidChange();
    if (!stack_.isEmpty())
        focusTop();
    else if (contentFocus_)
        contentFocus_->setFocus(Qt::OtherFocusReason);
}

void DialogHost::closeTop()
{
    // The host does not drop the entry itself; the card leaves the stack when its close action
    // leads to remove().
    if (!cards_.isEmpty())
        cards_.constLast()->close();
}

void DialogHost::stackDidChange()
{
    // Run after every change to the stack. Everything but the top card is disabled, so neither
    // mouse nor Tab reaches what lies beneath.
    const bool shown = !stack_.isEmpty();
    content_->setEnabled(!shown);
    for (DialogFrame* card : cards_)
        card->setEnabled(card == cards_.constLast());
    escape_->setEnabled(shown);
    layer_->setVisible(shown);
    if (shown) {
        layer_->raise();
        layer_->layoutCards();
    }
    Q_EMIT stackChanged();
}

void DialogHost::focusTop()
{
    if (cards_.isEmpty())
        return;
    DialogFrame* top = cards_.constLast();
    // A card uncovered again gives the keyboard back where it was, as a window does.
    QWidget* kept = top->coveredFocus();
    if (kept && kept->isEnabled() && kept->isVisibleTo(top))
        kept->setFocus(Qt::OtherFocusReason);
    else
        focusFirstIn(top);
}

DialogFrame* DialogHost::card(const QUuid& key) const
{
    // Relies on stack_ and cards_ sharing their indexes.
    for (qsizetype i = 0; i < stack_.size(); ++i) {
        if (stack_.at(i).key == key)
            return cards_.at(i);
    }
    return nullptr;
}

DialogFrame* DialogHost::cardContaining(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* card = qobject_cast<DialogFrame*>(const_cast<QWidget*>(w)))
            return card;
    }
    return nullptr;
}

DialogHost* DialogHost::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* host = qobject_cast<DialogHost*>(const_cast<QWidget*>(w)))
            return host;
    }
    return nullptr;
}

QSize DialogHost::maximumCardSize(const QSize& area)
{
    // A 1000 x 700 area allows 976 x 580. The floors of 200 and 160 win in a tiny window, even
    // where the card then exceeds the area.
    return {std::max(area.width() - sideRoom, 200), std::max(area.height() - 120, 160)};
}

void DialogHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages these two; content and layer are both stretched over the whole host by
    // hand.
    content_->setGeometry(rect());
    layer_->setGeometry(rect());
    layer_->layoutCards();
}

DialogFrame::DialogFrame(const DialogHost::Entry& entry, QWidget* layer)
    : QWidget(layer)
    , entryId_(entry.id)
    , close_(entry.close)
    , view_(entry.view)
{
    setFocusPolicy(Qt::ClickFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    strip_ = new DragStrip(this);
    column->addWidget(strip_);
    if (view_) {
        // The layout makes the view a child of this card, so it is deleted with the card unless it
        // is taken out first.
        column->addWidget(view_, 1);
        view_->show();
    }
}

QSize DialogFrame::sizeIn(const QSize& available) const
{
    QSize limit = DialogHost::maximumCardSize(available);
    if (!view_)
        return {std::min(limit.width(), 200), stripHeight};
    // A form that cannot give up height may take the room kept around cards rather than lose its
    // foot, where its buttons are.
    const int leastHeight = view_->minimumSizeHint().expandedTo(view_->minimumSize()).height() + stripHeight;
    // In a layer 300 high the limit is 180. A form needing 230 plus the strip of 18 raises it to
    // 248; one needing 400 gets 276 and no more.
    limit.setHeight(std::max(limit.height(), std::min(leastHeight, available.height() - sideRoom)));
    const QSize hint
        = view_->sizeHint().expandedTo(view_->minimumSizeHint()).expandedTo(view_->minimumSize());
    // The view's own maximum counts without the strip, which is added back afterwards: a maximum
    // height of 300 allows a card of 318.
    const QSize most = view_->maximumSize().boundedTo(limit - QSize(0, stripHeight)) + QSize(0, stripHeight);
    const int width = std::min(canGrow(view_, Qt::Horizontal) ? limit.width() : hint.width(), most.width());
    int contentHeight = hint.height();
    // Wrapped text grows taller as it gets narrower, so the width has to be settled before the
    // height is asked for.
    if (view_->hasHeightForWidth())
        contentHeight = std::max(contentHeight, view_->heightForWidth(width));
    const int height = std::min(
        canGrow(view_, Qt::Vertical) ? limit.height() : contentHeight + stripHeight, most.height());
    return {width, height};
}

void DialogFrame::close()
{
    // Copied: the action may take this card off the stack, which retires it.
    if (std::function<void()> action = close_)
        action();
}

void DialogFrame::retire()
{
    // A retired card lives on until its deferred deletion; with the action gone, a further close()
    // does nothing.
    close_ = nullptr;
}

void DialogFrame::setLiveDrag(const QPoint& translation)
{
    // The translation is the whole way since the press, not the step since the last move, so it
    // replaces the old value.
    live_ = translation;
    Q_EMIT moved();
}

void DialogFrame::endDrag(const QPoint& translation)
{
    // The live part moves into the settled one: settled (10, 0) with a drag of (5, 5) gives (15,
    // 5) before and after, so the card does not jump on release.
    live_ = {};
    settled_ += translation;
    Q_EMIT moved();
}

const QImage& DialogFrame::shadow()
{
    // Three passes of radius 11 spread the shadow by up to 33 px, which is the margin, so it is
    // not cut at the image's edge. The image is made again only when the card's size changes, not
    // when it moves.
    const QSize wanted = size() + QSize(2 * shadowMargin, 2 * shadowMargin);
    if (shadow_.size() == wanted)
        return shadow_;
    QImage alpha(wanted, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, float(shadowOpacity)));
        painter.drawRoundedRect(QRectF(QPointF(shadowMargin, shadowMargin), size()), cardRadius, cardRadius);
    }
    // The painter's block has ended by now; it must be finished with the image before the blur
    // writes to the pixels.
    blurAlpha(alpha, shadowBoxRadius);
    shadow_ = alpha.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return shadow_;
}

void DialogFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the 1 px border falls on whole pixels and stays inside the
    // widget.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(outline, cardRadius, cardRadius);
    // The Active colours are named outright because a covered card is disabled and would otherwise
    // be drawn in the disabled ones.
    painter.fillPath(path, palette().color(QPalette::Active, QPalette::Window));
    QColor border = palette().color(QPalette::Active, QPalette::WindowText);
    border.setAlphaF(float(borderOpacity));
    painter.setPen(QPen(border, 1));
    painter.drawPath(path);
}

bool DialogFrame::event(QEvent* event)
{
    // The content asked for another size: the layer places the card anew.
    if (event->type() == QEvent::LayoutRequest && parentWidget()) {
        // The base class handles the request first, before the layer asks for the new size hints.
        // The cast below requires that the card's parent is a DialogLayer.
        const bool handled = QWidget::event(event);
        static_cast<DialogLayer*>(parentWidget())->layoutCards();
        return handled;
    }
    return QWidget::event(event);
}

MovableSheet::MovableSheet(QWidget* presenter, Build build)
    : MovableSheet(presenter, BuildItem([build = std::move(build)](const QVariant&) { return build(); }))
{
}

MovableSheet::MovableSheet(QWidget* presenter, BuildItem build)
    : QObject(presenter)
    , presenter_(presenter)
    , build_(std::move(build))
    , key_(QUuid::createUuid())
{
    // The presenter's show and hide events decide when the card is built and taken away.
    presenter_->installEventFilter(this);
}

MovableSheet::~MovableSheet()
{
    takeDown();
}

void MovableSheet::setPresented(bool presented)
{
    // A plain flag is an item holding true, so both kinds of sheet share the code below.
    setItem(presented ? QVariant(true) : QVariant());
}

void MovableSheet::setItem(const QVariant& item)
{
    const bool wasPresented = isPresented();
    if (wasPresented && item.isValid() && item == item_)
        return;
    // Stored before sync(), which reads it. The signal comes last and only when presence flips:
    // replacing one item by another builds new content but emits nothing.
    item_ = item;
    sync();
    if (wasPresented != isPresented())
        Q_EMIT presentedChanged(isPresented());
}

bool MovableSheet::onScreen() const
{
    return presenter_->isVisible();
}

void MovableSheet::sync()
{
    if (!item_.isValid() || !onScreen()) {
        // The item stays set when the presenter is merely off screen, so its next show event can
        // build the card again.
        takeDown();
        return;
    }
    DialogHost* host = DialogHost::of(presenter_);
    if (!host) {
        // Outside a window with a dialog stack: an ordinary window-modal dialog.
        takeDown();
        auto* dialog = new QDialog(presenter_->window());
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(dialog);
        content_ = build_(item_);
        if (content_)
            layout->addWidget(content_);
        connect(dialog, &QDialog::finished, this, [this, dialog] {
            // Only the dialog still on record clears the item; one closed by takeDown() is off the
            // record by then.
            if (fallback_ == dialog)
                setItem(QVariant());
        });
        fallback_ = dialog;
        dialog->open();
        return;
    }
    QWidget* view = build_(item_);
    content_ = view;
    // present() replaces an earlier card with this key by itself. The close action holds the sheet
    // weakly, as the sheet may be gone when it runs.
    host->present(key_, view, [sheet = QPointer<MovableSheet>(this)] {
        if (sheet)
            sheet->setItem(QVariant());
    });
}

void MovableSheet::takeDown()
{
    if (fallback_) {
        QDialog* dialog = qobject_cast<QDialog*>(fallback_.data());
        // Cleared before close(), whose finished signal would otherwise clear the item, though the
        // sheet may only be hidden or about to show another.
        fallback_ = nullptr;
        dialog->close();
    }
    if (DialogHost* host = DialogHost::of(presenter_))
        host->remove(key_);
    // Cleared by hand because the card and its view are deleted later, so the pointer would not be
    // null yet.
    content_ = nullptr;
}

bool MovableSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Minimising the window is no change of page: only hides and shows made by the program count.
    if (watched == presenter_ && !event->spontaneous()) {
        if (event->type() == QEvent::Show && item_.isValid())
            sync();
        else if (event->type() == QEvent::Hide)
            takeDown();
    }
    // The events are only watched; the presenter still receives them.
    return false;
}

MovableSheet* movableSheet(QWidget* presenter, MovableSheet::Build build)
{
    auto* sheet = new MovableSheet(presenter, std::move(build));
    QObject::connect(sheet, &MovableSheet::presentedChanged, sheet, [sheet](bool presented) {
        // Deleted later, since the signal is emitted from inside the sheet's own setItem().
        if (!presented)
            sheet->deleteLater();
    });
    sheet->setPresented(true);
    return sheet;
}

void setSheetSize(QWidget* sheet, const QSize& size)
{
    // The limits set here steer DialogFrame::sizeIn(): for 400 x 500 the card is 400 wide and,
    // with its strip, at most 518 high.
    sheet->setFixedWidth(size.width());
    sheet->setMaximumHeight(size.height());
    sheet->resize(size);
}

bool dialogDismiss(QWidget* widget)
{
    // Content shown in the fallback QDialog has no card, so the result is false there and the
    // dialog stays open.
    DialogFrame* card = DialogHost::cardContaining(widget);
    if (!card)
        return false;
    card->close();
    return true;
}

} // namespace vesmor
