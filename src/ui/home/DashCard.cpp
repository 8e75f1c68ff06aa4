#include "home/DashCard.h"

#include "home/CardAccent.h"
#include "home/CardRows.h"
#include "schedule/CalendarCell.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemePalettes.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/Typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace vesmor {

namespace {

constexpr double cornerRadius = 10;
constexpr int barWidth = 4;

} // namespace

DashCard::DashCard(
    const QString& title, CardAccent accent, const std::optional<QString>& trailing, QWidget* parent)
    : QFrame(parent)
    , accent_(accent)
{
    setObjectName(QStringLiteral("dashCard"));
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header_);
    headerRow->setContentsMargins(12, 8, 12, 8);
    title_ = new QLabel(header_);
    title_->setObjectName(QStringLiteral("dashCardTitle"));
    title_->setProperty("plainTitle", title);
    // Rich text for its colour; it must not swallow the click of a card that is a button.
    title_->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont titleFont = styledFont(font(), TextStyle::callout);
    titleFont.setWeight(QFont::DemiBold);
    title_->setFont(titleFont);
    headerRow->addWidget(title_);
    headerRow->addStretch();
    if (trailing) {
        trailing_ = new QLabel(*trailing, header_);
        trailing_->setObjectName(QStringLiteral("dashCardNote"));
        trailing_->setTextFormat(Qt::PlainText);
        setTextStyle(trailing_, TextStyle::caption);
        headerRow->addWidget(trailing_);
    }
    column->addWidget(header_);

    column->addWidget(CardRows::divider());

    body_ = new QVBoxLayout;
    body_->setContentsMargins(12, 12, 12, 12);
    body_->setSpacing(5);
    column->addLayout(body_);

    onThemeRestyle(this, [this](const Theme&) { restyle(); });
    restyle();
}

void DashCard::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // A card is made before it joins the page, on the desktop's palette: its title's ink is
    // chosen again once it takes the page's (a dark theme's) colours.
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

void DashCard::restyle()
{
    // The colour goes with the text: a card inside a button would otherwise take the button's
    // text colour from the class palettes of the theme.
    const QColor color = CardAccents::titleInk(accent_, palette());
    title_->setText(QStringLiteral("<span style=\"color:%1\">%2</span>")
                        .arg(color.name(), title_->property("plainTitle").toString().toHtmlEscaped()));
    // The note beside the title lies on the header's tint, not on the page. The tint is blended
    // when painted, a shade off the one computed here: the note keeps a little more contrast.
    if (trailing_) {
        const QColor header = ThemePalettes::mix(palette().color(QPalette::Base),
            CardAccents::tone(accent_, CardAccents::frameLift, palette()), 0.1);
        QPalette note = trailing_->palette();
        note.setColor(QPalette::WindowText,
            ThemePaint::readable(ThemePaint::secondaryText(ThemeStore::shared().effective(), palette()),
                header, ThemePaint::secondaryTextContrast + 0.15));
        trailing_->setPalette(note);
    }
    update();
}

void DashCard::paintFrame(QWidget& card, CardAccent accent, const QRect& header)
{
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(card.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(panel, cornerRadius, cornerRadius);
    painter.save();
    painter.setClipPath(outline);
    painter.fillRect(card.rect(), card.palette().color(QPalette::Base));
    const QColor frame = CardAccents::tone(accent, CardAccents::frameLift, card.palette());
    if (!header.isEmpty()) {
        QColor tint = frame;
        tint.setAlphaF(0.1f);
        painter.fillRect(header, tint);
    }
    painter.fillRect(QRect(0, 0, barWidth, card.height()), frame);
    painter.restore();
    painter.setPen(QPen(CalendarCell::secondary(card.palette(), 0.2), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

void DashCard::paintEvent(QPaintEvent*)
{
    paintFrame(*this, accent_, header_->geometry());
}

} // namespace vesmor
