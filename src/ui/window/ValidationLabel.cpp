/*
 * Shows an error message beside a painted warning sign and takes no room while the message is
 * empty. setText drives the text, the visibility and the screen reader alert together.
 */
#include "window/ValidationLabel.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "window/Glyphs.h"
#include "window/Typography.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace vesmor {

ValidationLabel::ValidationLabel(QWidget* parent)
    : QWidget(parent)
    , label_(new QLabel(this))
{
    setObjectName(QStringLiteral("validationMessage"));
    auto* row = new QHBoxLayout(this);
    // The left margin keeps the text clear of the sign, which paintEvent draws from x 2 to 16.
    row->setContentsMargins(20, 0, 0, 0);
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText);
    setTextStyle(label_, TextStyle::caption);
    setTextRole(label_, TextRole::negative);
    row->addWidget(label_, 1);
    hide();
}

QString ValidationLabel::text() const
{
    return label_->text();
}

void ValidationLabel::setText(const QString& text)
{
    // Compared before the label is updated. The second test is true when visibility is about to
    // switch, so a message repeated while shown raises no second alert.
    const bool changed = text != label_->text() || isHidden() != text.isEmpty();
    label_->setText(text);
    setVisible(!text.isEmpty());
    setAccessibleName(QStringLiteral("Error: ") + text);
    if (changed && !text.isEmpty()) {
        QAccessibleEvent event(label_, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
}

void ValidationLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = ThemePaint::negative(ThemeStore::shared().effective());
    const int side = 14;
    const QRect line = label_->geometry();
    // Tied to the label's top, so the sign stays by the first line when the text wraps.
    Glyphs::paint(painter, QRectF(2, line.top() + 1, side, side),
        QStringLiteral("exclamationmark.triangle.fill"), color);
}

} // namespace vesmor
