/*
 * Paints a small round "i" button and opens an explanatory popup beside it. A click runs toggle,
 * which closes the panel if there is one, or else has buildPanel make a new one from the four
 * texts, sizes it, fits it to the screen and shows it. The panel deletes itself on closing, and
 * the QPointer to it then becomes null, which is how toggle and panel() know that none is open.
 */
#include "home/RatioInfoButton.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/Typography.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace vesmor {

namespace {

constexpr int panelWidth = 320;

// Word wrap lets a long text grow downwards within the panel's fixed width. Plain text shows
// characters such as < as they are, where Qt might otherwise take the text for markup.
QLabel* panelText(const QString& text, QWidget* parent, TextStyle style = TextStyle::body)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    setTextStyle(label, style);
    return label;
}

QLabel* panelHeading(const QString& text, QWidget* parent)
{
    QLabel* label = panelText(text, parent, TextStyle::caption);
    QFont face = label->font();
    face.setWeight(QFont::DemiBold);
    label->setFont(face);
    setTextRole(label, TextRole::secondary);
    return label;
}

} // namespace

RatioInfoButton::RatioInfoButton(
    const QString& name, const QString& text, const QString& meaning, const QString& lookFor, QWidget* parent)
    : QAbstractButton(parent)
    , name_(name)
    , text_(text)
    , meaning_(meaning)
    , lookFor_(lookFor)
{
    setObjectName(QStringLiteral("ratioInfo"));
    setToolTip(text);
    setAccessibleName(QStringLiteral("About ") + name);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The button never stretches with its layout, so the circle painted from its rectangle stays
    // round.
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, &RatioInfoButton::toggle);
}

void RatioInfoButton::toggle()
{
    // The pointer is not reset here; it clears itself when the closed panel is deleted.
    if (panel_) {
        panel_->close();
        return;
    }
    panel_ = buildPanel();
    // The height used for centring and the width used for the screen check are right only after
    // the panel has been sized to its texts.
    panel_->adjustSize();
    // To the right of the button, as far as the screen allows.
    QPoint at = mapToGlobal(QPoint(width() + 4, -panel_->height() / 2 + height() / 2));
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // With the button at x 1700 on a screen ending at 1919, the panel would reach 1720 + 320 =
        // 2040, so it goes to the left, at 1700 - 320 - 4 = 1376.
        if (at.x() + panel_->width() > room.right())
            at.setX(mapToGlobal(QPoint(0, 0)).x() - panel_->width() - 4);
        // The upper bound is kept from falling below the lower one, which std::clamp requires. A
        // panel taller than the screen starts at its top edge.
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - panel_->height())));
    }
    panel_->move(at);
    panel_->show();
}

QFrame* RatioInfoButton::buildPanel()
{
    // The popup flag makes the panel a window of its own that closes on a click outside it. As a
    // child of the button it is also deleted along with the button.
    auto* panel = new QFrame(this, Qt::Popup);
    panel->setObjectName(QStringLiteral("ratioInfoPanel"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->addWidget(panelText(name_, panel, TextStyle::headline));
    column->addWidget(panelHeading(QStringLiteral("How it is worked out"), panel));
    column->addWidget(panelText(text_, panel));
    column->addWidget(panelHeading(QStringLiteral("What it means"), panel));
    column->addWidget(panelText(meaning_, panel));
    column->addWidget(panelHeading(QStringLiteral("What to look for"), panel));
    column->addWidget(panelText(lookFor_, panel));
    QLabel* footnote = panelText(
        QStringLiteral("General rules of thumb, not financial advice."), panel, TextStyle::caption2);
    setTextRole(footnote, TextRole::secondary);
    column->addWidget(footnote);
    return panel;
}

void RatioInfoButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = ThemePaint::secondaryText(ThemeStore::shared().effective(), palette());
    const QRectF circle = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    QFont face = font();
    // The letter follows the circle and not the user's font size: a button 16 high has a circle of
    // 13 and a letter of 9 pixels.
    face.setPixelSize(int(circle.height() * 0.7));
    face.setWeight(QFont::Bold);
    face.setFamily(QStringLiteral("serif"));
    painter.setFont(face);
    painter.drawText(circle, Qt::AlignCenter, QStringLiteral("i"));
    if (hasFocus() && ThemePaint::showsFocus(this))
        ThemePaint::drawFocusRing(painter, QRectF(rect()), palette(), width() / 2.0);
}

} // namespace vesmor
