/*
 * Shows the draft's attachment as a button with an icon and a name, and offers the commands that
 * fit it. The host pushes the whole state in through setState(); attachmentName() reduces it to
 * one name, on which the label, the size and the menu depend. Picking or removing a file just
 * emits a signal, and the button looks the same until the host calls setState() again.
 */
#include "editor/AttachmentMenu.h"

#include "widgets/AttachmentActions.h"
#include "widgets/AttachmentIcon.h"
#include "widgets/Typography.h"

#include <QFileInfo>
#include <QMenu>
#include <QPainter>

namespace vesmor {

namespace {
constexpr int iconWidth = 30;
constexpr int spacing = 4;
constexpr int longestLabel = 160;
} // namespace

AttachmentMenu::AttachmentMenu(AppStore& store, QWidget* parent)
    : QToolButton(parent)
    , store_(store)
    , menu_(new QMenu(this))
{
    setPopupMode(QToolButton::InstantPopup);
    setMenu(menu_);
    setAutoRaise(true);
    setToolTip(QStringLiteral("Attach a receipt or other document to this transaction"));
    // The menu is filled each time it is about to open, so setState() need not touch it.
    connect(menu_, &QMenu::aboutToShow, this, &AttachmentMenu::buildMenu);
    setState(std::nullopt, std::nullopt, std::nullopt, false);
}

void AttachmentMenu::setState(std::optional<qint64> txnID, std::optional<AttachmentInfo> stored,
    std::optional<QString> chosen, bool removal)
{
    txnID_ = txnID;
    stored_ = std::move(stored);
    chosen_ = std::move(chosen);
    removal_ = removal;
    const std::optional<QString> name = attachmentName();
    setAccessibleName(name ? QStringLiteral("Attachment: ") + *name : QStringLiteral("Attach"));
    // The size hint depends on the label, so a new name needs a new layout as well as a repaint.
    updateGeometry();
    update();
}

std::optional<QString> AttachmentMenu::attachmentName() const
{
    // The order decides: a pending removal hides both files, and a chosen file hides the stored
    // one it would replace.
    if (removal_)
        return std::nullopt;
    if (chosen_)
        return QFileInfo(*chosen_).fileName();
    if (stored_)
        return stored_->name;
    return std::nullopt;
}

QString AttachmentMenu::label() const
{
    return attachmentName().value_or(QStringLiteral("Attach"));
}

QMenu* AttachmentMenu::buildMenu()
{
    menu_->clear();
    const std::optional<QString> name = attachmentName();
    if (!name) {
        menu_->addAction(QStringLiteral("Add Attachment…"), this, &AttachmentMenu::pick);
        return menu_;
    }
    // The stored file can be used as it is; a file only chosen exists nowhere in the books yet.
    if (txnID_ && !chosen_) {
        // The actions keep the id they were built with, even if setState() brings another
        // transaction while the menu is open.
        const qint64 id = *txnID_;
        menu_->addAction(QStringLiteral("Open"), this,
            [this, id] { openAttachment(store_, id, AttachmentOwner::transaction); });
        menu_->addAction(QStringLiteral("Print…"), this,
            [this, id] { printAttachment(store_, id, AttachmentOwner::transaction, window()); });
        menu_->addAction(QStringLiteral("Save a Copy…"), this,
            [this, id] { saveAttachmentCopy(store_, id, AttachmentOwner::transaction); });
        menu_->addSeparator();
    }
    menu_->addAction(QStringLiteral("Replace…"), this, &AttachmentMenu::pick);
    menu_->addAction(QStringLiteral("Remove"), this, &AttachmentMenu::removeRequested);
    return menu_;
}

void AttachmentMenu::pick()
{
    // No path means no signal, so the draft keeps what it had.
    if (const std::optional<QString> path = chooseAttachmentFile(store_))
        Q_EMIT fileChosen(*path);
}

QFont AttachmentMenu::labelFont() const
{
    return styledFont(font(), TextStyle::caption);
}

QSize AttachmentMenu::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    const int text = qMin(longestLabel, metrics.horizontalAdvance(label()));
    // Integer arithmetic gives the icon a height of 30 * 135 / 160 = 25; a taller font wins over
    // it.
    const int height = qMax(iconWidth * 135 / 160, metrics.height());
    // A label at the 160 limit gives a width of 4 + 30 + 4 + 160 + 8 = 206.
    return QSize(4 + iconWidth + spacing + text + 8, height + 6);
}

void AttachmentMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    if (hovered_ || isDown() || hasFocus()) {
        QColor wash = ink;
        wash.setAlphaF(isDown() ? 0.18f : 0.1f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
    const QPixmap icon = AttachmentIcon::pixmap(iconWidth, devicePixelRatioF());
    // The pixmap is made for the screen's pixel ratio, so centring needs its size in logical
    // units, not in pixels.
    const QSizeF iconSize = icon.deviceIndependentSize();
    painter.drawPixmap(QPointF(4, (height() - iconSize.height()) / 2), icon);
    painter.setFont(labelFont());
    painter.setPen(ink);
    // Starts at 38. At a width of 206 it is 206 - 40 = 166 wide, enough for the longest label the
    // hint allows.
    const QRect text(4 + iconWidth + spacing, 0, width() - (iconWidth + spacing + 6), height());
    // Cutting in the middle keeps the end of a file name, and so its extension, in sight.
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(labelFont()).elidedText(label(), Qt::ElideMiddle, text.width()));
}

void AttachmentMenu::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QToolButton::enterEvent(event);
}

void AttachmentMenu::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QToolButton::leaveEvent(event);
}

} // namespace vesmor
