#include "window/StatusToast.h"

#include "themes/ThemePaint.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace vesmor {

namespace {
constexpr int padX = 14;
constexpr int padY = 8;
constexpr int shadow = 3;
constexpr int topGap = 8;
} // namespace

StatusToast::StatusToast(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
    parent->installEventFilter(this);
    hide();
}

void StatusToast::setText(const QString& text)
{
    if (text_ == text)
        return;
    text_ = text;
    setAccessibleName(text);
    place();
    update();
}

QSize StatusToast::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text_) + 2 * (padX + shadow), metrics.height() + 2 * (padY + shadow)};
}

void StatusToast::place()
{
    if (!parentWidget())
        return;
    const int available = parentWidget()->width() - 16;
    QSize size = sizeHint();
    size.setWidth(std::min(size.width(), std::max(available, 0)));
    setGeometry((parentWidget()->width() - size.width()) / 2, topGap - shadow, size.width(), size.height());
    raise();
}

bool StatusToast::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        place();
    return QWidget::eventFilter(watched, event);
}

void StatusToast::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(shadow, shadow, -shadow, -shadow);
    const double radius = capsule.height() / 2;
    // A blur of about 3 px of black at a third, built from rings that fade outwards.
    painter.setPen(Qt::NoPen);
    for (int ring = shadow; ring >= 1; --ring) {
        painter.setBrush(QColor(0, 0, 0, int(255 * 0.33 / (shadow + 1))));
        painter.drawRoundedRect(capsule.adjusted(-ring, -ring, ring, ring), radius + ring, radius + ring);
    }
    QColor material = palette().color(QPalette::Window);
    material = ThemePaint::isDark(palette()) ? material.lighter(125) : material.lighter(104);
    material.setAlphaF(0.96);
    painter.setBrush(material);
    painter.drawRoundedRect(capsule, radius, radius);
    painter.setPen(palette().color(QPalette::WindowText));
    const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, int(capsule.width()) - 2 * padX);
    painter.drawText(capsule, Qt::AlignCenter, shown);
}

} // namespace vesmor
