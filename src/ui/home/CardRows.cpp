/*
 * Builds the labels, rows, totals and dividers that the Home cards are composed of. Widgets placed
 * in a returned layout may have no parent until the caller adds that layout to one installed on a
 * widget. linkRow works out its colour from its holder's palette, so it repeats its styling on
 * theme restyles and palette changes.
 */
#include "home/CardRows.h"

#include "home/CardAccent.h"
#include "home/DashAmount.h"
#include "schedule/CalendarCell.h"
#include "themes/ThemeApplier.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Glyphs.h"
#include "widgets/Typography.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace vesmor::CardRows {

namespace {

// A hairline in a faint shade of the text colour, light enough to part rows without weight.
class CardDivider : public QWidget {
public:
    CardDivider()
    {
        setObjectName(QStringLiteral("dashDivider"));
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), CalendarCell::secondary(palette(), 0.5));
    }
};

} // namespace

QLabel* elided(const QString& text, QWidget* parent)
{
    auto* label = new ElidedLabel(text, parent);
    // The row's other cells keep their widths; the name takes what is left.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The Ignored policy disregards the size hint, so without this floor a narrow row could
    // squeeze the name away entirely.
    label->setMinimumWidth(40);
    return label;
}

QLabel* muted(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Left on automatic detection, a text that looks like markup would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setContentsMargins(0, 6, 0, 6);
    setTextRole(label, TextRole::secondary);
    return label;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont face = label->font();
    face.setWeight(QFont::DemiBold);
    label->setFont(face);
    return label;
}

QHBoxLayout* row(QWidget* label, QWidget* amount)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch hands spare width to the label, which keeps `amount` at the right edge.
    layout->addWidget(label, 1);
    layout->addWidget(amount);
    return layout;
}

QHBoxLayout* totalRow(QWidget* amount)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(amount);
    return layout;
}

QLabel* total(const std::optional<qint64>& cents, bool bold, std::optional<TextRole> tint)
{
    // Only an empty optional means an overflowed sum; zero is an ordinary amount. The message
    // ignores `bold` and `tint`.
    if (cents)
        return new DashAmount(*cents, bold, tint);
    auto* label = new QLabel(QStringLiteral("Too large"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextRole(label, TextRole::negative);
    return label;
}

QWidget* divider()
{
    return new CardDivider;
}

namespace {

// Runs `restyle` whenever the watched widget's palette changes: a row made before it joins its
// card has the desktop's palette, not the theme's.
class PaletteFollower : public QObject {
public:
    // Being a child of the watched widget, the follower is deleted with it and needs no other
    // owner.
    PaletteFollower(QWidget* watched, std::function<void()> restyle)
        : QObject(watched)
        , restyle_(std::move(restyle))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event arrives after the palette has changed, so `restyle_` sees the new colours. It
        // should not set the watched widget's own palette, which could call it again. The base
        // filter returns false, letting the event through to the widget.
        if (event->type() == QEvent::PaletteChange)
            restyle_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> restyle_;
};

} // namespace

QWidget* linkRow(const QString& text, CardAccent accent)
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    layout->addStretch(1);
    auto* label = new QLabel(holder);
    label->setObjectName(QStringLiteral("dashLink"));
    label->setAccessibleName(text);
    // A coloured text is rich text, and a rich-text label keeps the press for links it does not
    // have: the click would never reach the card's button around it.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont face = styledFont(label->font(), TextStyle::caption);
    face.setWeight(QFont::DemiBold);
    label->setFont(face);
    auto* chevron = new QLabel(holder);
    layout->addWidget(label);
    layout->addWidget(chevron);
    // The pointers are captured by value and stay valid as long as `holder`, which owns both
    // labels.
    const auto restyle = [holder, label, chevron, accent, text](const Theme&) {
        const QColor color = CardAccents::titleInk(accent, holder->palette());
        // The label reads this as rich text, so `text` is escaped to keep characters such as < and
        // & literal.
        label->setText(
            QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color.name(), text.toHtmlEscaped()));
        // pixelSize() is -1 for a font sized in points, and the chevron then takes the font's line
        // height instead. A font set to 11 pixels gives 11 directly.
        const int size = styledFont(label->font(), TextStyle::caption2).pixelSize() > 0
            ? styledFont(label->font(), TextStyle::caption2).pixelSize()
            : QFontMetrics(styledFont(label->font(), TextStyle::caption2)).height();
        chevron->setPixmap(
            Glyphs::pixmap(QStringLiteral("chevron.right"), color, size, holder->devicePixelRatioF()));
    };
    onThemeRestyle(holder, restyle);
    // The empty Theme only fills the parameter, which the lambda ignores: its colour comes from
    // the holder's palette.
    new PaletteFollower(holder, [restyle] { restyle(Theme {}); });
    // Both labels are still blank here; this gives them their first text and chevron.
    restyle(Theme {});
    return holder;
}

} // namespace vesmor::CardRows
