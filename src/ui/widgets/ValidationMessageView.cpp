/*
 * Shows a warning sentence beside a painted triangle and raises an accessibility alert for it. The
 * label holds the sentence and the widget's accessible name its spoken form; the constructor and
 * setText update both. announce sends out the accessible name, so that must be set before it runs.
 */
#include "widgets/ValidationMessageView.h"

#include "app/ValidationMessage.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace vesmor {

namespace {
constexpr int markSide = 14;
// The mark is painted from x 2 to 16 inside this left margin, which leaves 4 pixels before the
// text and keeps the label from covering it.
constexpr int markRoom = 20;
} // namespace

ValidationMessageView::ValidationMessageView(QWidget* parent)
    : ValidationMessageView(QString(), parent)
{
}

ValidationMessageView::ValidationMessageView(const QString& text, QWidget* parent)
    : QWidget(parent)
    , label_(new QLabel(this))
{
    setObjectName(QStringLiteral("validationMessage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(markRoom, 0, 0, 0);
    label_->setWordWrap(true);
    // The caller's sentence is shown as it is, never read as markup.
    label_->setTextFormat(Qt::PlainText);
    label_->setText(text);
    setTextStyle(label_, TextStyle::caption);
    setTextRole(label_, TextRole::negative);
    row->addWidget(label_, 1);
    setAccessibleName(ValidationMessage::spokenText(text));
    // The mark is painted here, so it must be painted again in the new colour.
    onThemeRestyle(this, [this](const Theme&) { update(); });
}

QString ValidationMessageView::text() const
{
    return label_->text();
}

void ValidationMessageView::setText(const QString& text)
{
    // Setting the same sentence again, as a sheet may do on each keystroke, must not repeat the
    // alert.
    if (text == label_->text())
        return;
    label_->setText(text);
    setAccessibleName(ValidationMessage::spokenText(text));
    // While hidden, only the text is kept; showEvent announces it once the view appears.
    if (isVisible())
        announce();
}

void ValidationMessageView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    announce();
}

void ValidationMessageView::announce()
{
    QAccessibleEvent event(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
    Q_EMIT announced(accessibleName());
}

void ValidationMessageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = ThemePaint::negative(ThemeStore::shared().effective());
    // Level with the first line of the sentence, however many lines it wraps to.
    const QRect line = label_->geometry();
    const int top = line.top() + qMax(0, (label_->fontMetrics().height() - markSide) / 2);
    Glyphs::paint(
        painter, QRectF(2, top, markSide, markSide), QStringLiteral("exclamationmark.triangle.fill"), color);
}

} // namespace vesmor
