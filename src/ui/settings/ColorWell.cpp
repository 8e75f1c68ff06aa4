/*
 * Paints a rounded swatch of the current colour inside a button frame and lets a click change it
 * through a colour dialog. Accepting the dialog sets the colour and then emits picked(), while
 * setColor() called from outside only repaints.
 */
#include "settings/ColorWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>

namespace vesmor {

ColorWell::ColorWell(const QString& label, QWidget* parent)
    : QPushButton(parent)
    , label_(label)
    , color_(Qt::gray)
{
    setObjectName(QStringLiteral("colorWell"));
    setAccessibleName(label);
    setToolTip(label);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &ColorWell::choose);
}

// Sends no signal, so a caller can show a stored value without it coming back as a choice.
void ColorWell::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

QSize ColorWell::sizeHint() const
{
    return {44, 24};
}

void ColorWell::choose()
{
    // One chooser at a time: a second click brings the open one forward. The guarded pointer turns
    // null when the dialog deletes itself on closing.
    if (chooser_) {
        chooser_->raise();
        chooser_->activateWindow();
        return;
    }
    // Qt's own chooser rather than the desktop's: the same everywhere, and it can be driven.
    auto* chooser = new QColorDialog(color_, window());
    chooser->setOption(QColorDialog::DontUseNativeDialog);
    chooser->setOption(QColorDialog::ShowAlphaChannel);
    chooser->setWindowTitle(label_);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // colorSelected comes only when the dialog is accepted, so cancelling keeps the old colour.
    connect(chooser, &QColorDialog::colorSelected, this, [this](const QColor& color) {
        setColor(color);
        Q_EMIT picked(color);
    });
    chooser_ = chooser;
    chooser->open();
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At the hinted 44 by 24 the frame is 41 by 21 and the swatch inside it 35 by 15.
    const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(isEnabled() ? 0.35f : 0.18f);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawRoundedRect(frame, 5, 5);
    QColor swatch = color_;
    // A well that is off shows its stand-in colour, faded.
    if (!isEnabled())
        swatch.setAlphaF(swatch.alphaF() * 0.45f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(swatch);
    painter.drawRoundedRect(frame.adjusted(3, 3, -3, -3), 3, 3);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 5, 5);
    }
}

} // namespace vesmor
