#include "widgets/ElidedLabel.h"

#include <QEvent>

#include <algorithm>

namespace vesmor {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent, int leastWidth)
    : QLabel(parent)
    , leastWidth_(leastWidth)
{
    // Keeps markup in a text from being interpreted as rich text.
    setTextFormat(Qt::PlainText);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    full_ = text;
    setAccessibleName(text);
    refit();
    updateGeometry();
}

void ElidedLabel::setShortText(const QString& text)
{
    short_ = text;
    refit();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    // Measured on the full text, not the shown one: a label once cut would otherwise never ask for
    // its room back.
    return QSize(fontMetrics().horizontalAdvance(full_) + 2, QLabel::sizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    const int least = short_.isEmpty() ? leastWidth_ : fontMetrics().horizontalAdvance(short_) + 2;
    // A text narrower than the least width asks for no more than its own.
    return QSize(std::min(least, sizeHint().width()), QLabel::minimumSizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        refit();
}

void ElidedLabel::refit()
{
    const bool fits = fontMetrics().horizontalAdvance(full_) + 2 <= width();
    const QString shown = fits || short_.isEmpty()
        ? fontMetrics().elidedText(full_, Qt::ElideRight, std::max(width(), leastWidth_))
        : short_;
    if (shown != text())
        setText(shown);
    setToolTip(shown == full_ ? QString() : full_);
}

} // namespace vesmor
