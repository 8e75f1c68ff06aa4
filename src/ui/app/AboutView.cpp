/*
 * Builds the contents of the About window as one centred column and keeps its logo and link
 * colours in step with the look of the desktop. The constructor creates the labels once, from top
 * to bottom, and ends with refreshLogo(), which changeEvent() runs again when the palette changes.
 * Links take another path: each one registers its own restyle function, which rewrites its rich
 * text in the current accent.
 */
#include "app/AboutView.h"

#include "app/Branding.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"
#include "widgets/MakerLogo.h"
#include "widgets/Typography.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vesmor {

namespace {

constexpr int iconSide = 96;
constexpr int logoWidth = 250;

// The parent given here owns the label; the caller still has to add it to the column.
QLabel* centred(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// A link in the theme's accent, which a label's own link colour does not follow.
void showLink(QLabel* label, const QString& text, const QUrl& url, const QColor& color)
{
    // The three values go into one arg() call, which fills the markers in a single pass, so a
    // percent escape in the encoded address, such as %20, is not taken for another marker.
    label->setText(QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: none;\">%3</a>")
                       .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), color.name(QColor::HexRgb),
                           text.toHtmlEscaped()));
}

QLabel* link(const QString& text, const QUrl& url, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(url.toString());
    // Text and address are captured by value because the function runs again long after link() has
    // returned.
    const auto restyle = [label, text, url](const Theme& theme) {
        showLink(label, text, url, ThemePaint::accent(theme, label->palette()));
    };
    onThemeRestyle(label, restyle);
    // The label has no text until restyle runs, so it is run here once besides being registered
    // for later theme changes.
    restyle(ThemeStore::shared().effective());
    return label;
}

// The radius is in device-independent units: on a screen with ratio 2, a radius of 12 rounds 24
// real pixels. A radius of zero or less hands the picture back untouched.
QPixmap rounded(const QPixmap& picture, qreal radius)
{
    if (radius <= 0)
        return picture;
    QPixmap clipped(picture.size());
    // The ratio has to be set before the painter opens, so that the path and the picture are drawn
    // on the same scale.
    clipped.setDevicePixelRatio(picture.devicePixelRatio());
    // A new pixmap starts with undefined contents; the corners outside the clip path keep this
    // transparent fill.
    clipped.fill(Qt::transparent);
    QPainter painter(&clipped);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), picture.deviceIndependentSize()), radius, radius);
    painter.setClipPath(path);
    painter.drawPixmap(0, 0, picture);
    return clipped;
}

} // namespace

AboutView::AboutView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(8);

    // The icon is read only once, so one set on the application after this view is built does not
    // appear here.
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("appIcon"));
        picture->setPixmap(icon.pixmap(QSize(iconSide, iconSide), devicePixelRatioF()));
        picture->setAlignment(Qt::AlignCenter);
        column->addWidget(picture);
    }
    auto* name = centred(QStringLiteral("Vesmor"), this);
    QFont nameFont = name->font();
    // The name keeps a ratio of 30 to 13 to the default font: a 13 point font gives 30 points, a
    // 10 point font about 23.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 30.0 / 13.0);
    nameFont.setBold(true);
    name->setFont(nameFont);
    column->addWidget(name);
    auto* version = centred(QStringLiteral("Version ") + Branding::version(), this);
    setTextStyle(version, TextStyle::callout);
    setTextRole(version, TextRole::secondary);
    column->addWidget(version);
    auto* tagline = centred(Branding::tagline(), this);
    setTextStyle(tagline, TextStyle::callout);
    column->addWidget(tagline);

    column->addSpacing(8);
    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("makerLogo"));
    logo_->setAlignment(Qt::AlignCenter);
    column->addWidget(logo_);
    column->addSpacing(4);

    website_ = link(Branding::webDomain(), Branding::websiteURL(), this);
    setTextStyle(website_, TextStyle::headline);
    column->addWidget(website_);
    if (const std::optional<QUrl> mail = Branding::contactMailURL()) {
        contact_ = link(Branding::contactMail(), *mail, this);
        column->addWidget(contact_);
    }
    column->addSpacing(8);
    auto* legal = centred(Branding::legalNotice(), this);
    setTextStyle(legal, TextStyle::caption);
    setTextRole(legal, TextRole::secondary);
    column->addWidget(legal);
    auto* rights = centred(Branding::rightsLine(), this);
    setTextStyle(rights, TextStyle::caption);
    setTextRole(rights, TextRole::secondary);
    column->addWidget(rights);
    column->addStretch();
    refreshLogo();
}

void AboutView::changeEvent(QEvent* event)
{
    // The desktop turning dark or light swaps the logo while the window is open.
    if (event->type() == QEvent::PaletteChange)
        refreshLogo();
    QWidget::changeEvent(event);
}

void AboutView::refreshLogo()
{
    // A palette change has nothing to update until the constructor has made the logo label.
    if (!logo_)
        return;
    darkLogo_ = ThemePaint::isDark(palette());
    const QSize box(logoWidth, logoWidth);
    const QPixmap picture = MakerLogo::picture(darkLogo_, box, devicePixelRatioF());
    logo_->setPixmap(rounded(picture, darkLogo_ ? 12 : 0));
}

} // namespace vesmor
