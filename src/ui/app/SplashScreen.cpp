/*
 * Builds, shows and removes the start-up card. show() makes one card, stores it in the guarded
 * pointer behind shown(), installs it as an application-wide event filter and starts its lifetime
 * timer. The timer and a left click end it through dismiss(), which fades the window and then
 * closes it; a modal window or dialog that appears makes eventFilter() close it without a fade.
 * Both routes clear the pointer before the card closes, so that a later call finds no card to act
 * on. Closing is also what frees the card.
 */
#include "app/SplashScreen.h"

#include "app/Branding.h"
#include "widgets/MakerLogo.h"

#include <QApplication>
#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace vesmor {

namespace {

constexpr int iconSide = 104;
constexpr int logoHeight = 150;
constexpr qreal cornerRadius = 22;

// Returned by reference, so that callers can set or clear it. The QPointer turns null by itself if
// the card is destroyed in some other way.
QPointer<SplashScreen>& shown()
{
    static QPointer<SplashScreen> card;
    return card;
}

// The size is relative to the label's own font: with a 13 point default, a scale of 42/13 gives 42
// points. The opacity goes into the alpha of the text colour, so the label needs no graphics
// effect.
QLabel* whiteLine(const QString& text, qreal scale, QFont::Weight weight, double opacity, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(weight);
    label->setFont(font);
    QPalette colours = label->palette();
    QColor white(Qt::white);
    white.setAlphaF(float(opacity));
    colours.setColor(QPalette::WindowText, white);
    label->setPalette(colours);
    return label;
}

// Shows the card after the first paint of the window it watches, then goes.
class FirstPaintWatch : public QObject {
public:
    // The window owns the watch, so a window destroyed before it is ever painted takes the watch
    // with it.
    explicit FirstPaintWatch(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so that the painted window reaches the screen first.
            QTimer::singleShot(0, qApp, &SplashScreen::show);
            // Deferred, because this object is still inside its own event filter.
            deleteLater();
        }
        // False lets the paint event go on to the window; true would leave it undrawn.
        return false;
    }
};

} // namespace

const QColor SplashScreen::navy = QColor::fromRgbF(0.0f, 8 / 255.0f, 32 / 255.0f);

SplashScreen::SplashScreen()
    : QWidget(nullptr,
        Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint)
{
    setObjectName(QStringLiteral("splash"));
    // Needed for the rounded corners: what paintEvent() leaves unpainted shows the desktop instead
    // of an opaque rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    // The card has no parent, so this is what frees it once close() is called.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(cardSize);
    setAccessibleName(Branding::splashAccessibleLabel());
    setCursor(Qt::PointingHandCursor);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 28, 0, 16);
    column->setSpacing(10);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) {
        auto* picture = new QLabel(this);
        picture->setAlignment(Qt::AlignCenter);
        // The ratio asks for enough pixels on a scaled screen: at a ratio of 2 the 104 unit icon
        // is up to 208 pixels wide.
        picture->setPixmap(icon.pixmap(QSize(iconSide, iconSide), devicePixelRatioF()));
        auto* shadow = new QGraphicsDropShadowEffect(picture);
        shadow->setColor(QColor(0, 0, 0, 128));
        shadow->setBlurRadius(16);
        shadow->setOffset(0, 4);
        picture->setGraphicsEffect(shadow);
        column->addWidget(picture);
    }
    column->addWidget(whiteLine(QStringLiteral("Vesmor"), 42.0 / 13.0, QFont::Bold, 1.0, this));
    column->addWidget(
        whiteLine(QStringLiteral("Version ") + Branding::version(), 0.92, QFont::Normal, 0.7, this));
    // Takes the height left over, which pushes the logo, web address and rights line to the bottom
    // edge.
    column->addStretch(1);
    auto* logo = new QLabel(this);
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(MakerLogo::picture(true, QSize(cardSize.width(), logoHeight), devicePixelRatioF()));
    column->addWidget(logo);
    column->addWidget(whiteLine(Branding::webDomain(), 0.92, QFont::Medium, 0.85, this));
    column->addWidget(whiteLine(Branding::rightsLine(), 0.8, QFont::Normal, 0.55, this));
}

void SplashScreen::show()
{
    // A question that is up already (the password of the file being opened) stays in sight.
    if (shown() || QApplication::activeModalWidget())
        return;
    auto* card = new SplashScreen;
    // Both centres are points, and their difference is the card's top left corner. On a free area
    // of 1920 by 1080 at the origin, (959, 539) less (279, 234) puts it at (680, 305).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        card->move(screen->availableGeometry().center() - card->rect().center());
    shown() = card;
    // Set on the application rather than on one window, since the dialog to look out for may not
    // exist yet.
    qApp->installEventFilter(card);
    // The qualified name is needed: the static show() hides QWidget's, and would return at once
    // now that shown() is set.
    card->QWidget::show();
    card->raise();
    // The card is the timer's context, so a card destroyed earlier takes the pending call with it.
    QTimer::singleShot(lifetimeMs, card, &SplashScreen::dismiss);
}

void SplashScreen::showOnceDrawn(QWidget* window)
{
    new FirstPaintWatch(window);
}

void SplashScreen::dismiss()
{
    SplashScreen* card = shown();
    if (!card)
        return;
    // Cleared first, so that the timer and a click do not both fade it.
    shown() = nullptr;
    // The animation is a child of the card and deletes itself when it stops. The card stays alive
    // through the fade, and close() then deletes it.
    auto* fade = new QPropertyAnimation(card, "windowOpacity", card);
    fade->setDuration(fadeMs);
    fade->setStartValue(card->windowOpacity());
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, card, &QWidget::close);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

SplashScreen* SplashScreen::current()
{
    return shown();
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(card, navy);
}

bool SplashScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Once a fade has begun shown() is null, so a fading card ignores the windows that open and
    // simply finishes.
    if (event->type() != QEvent::Show || !watched->isWidgetType() || shown() != this)
        return false;
    auto* window = static_cast<QWidget*>(watched);
    // A QDialog counts even when it is not modal, while other widgets must be modal top-level
    // windows. Menus, tooltips and ordinary windows therefore leave the card in place.
    const bool asks = window->isWindow() && window != this
        && (window->isModal() || window->windowModality() != Qt::NonModal || qobject_cast<QDialog*>(window));
    if (asks) {
        // Gone at once, without the fade: the question must be seen and answered now.
        shown() = nullptr;
        qApp->removeEventFilter(this);
        close();
    }
    return false;
}

void SplashScreen::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dismiss();
    event->accept();
}

} // namespace vesmor
