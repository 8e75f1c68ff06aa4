/*
 * Attaches theme-following helpers to the sidebar, its list and an account header. Each helper is
 * a QObject child of its widget, so the widget owns and deletes it. Its constructor registers for
 * theme changes and then restyles once with the effective theme, so the widget is right from the
 * start. When the theme sets a colour, restyle() overrides the widget's look; when it does not, it
 * puts back what the constructor recorded. The header helper also paints its band from an event
 * filter.
 */
#include "themes/ThemeViews.h"

#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemePalettes.h"
#include "themes/ThemeStore.h"
#include "themes/ThemedText.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace vesmor {

namespace {

constexpr double bannerRadius = 12;
// Serves both as the alpha painted at the band's far end and as the share mixed in for the text
// ground, so the two agree: a header channel of 0 over a window of 236 gives about 52 either way.
constexpr double bannerFade = 0.78;
const QMargins bannerPadding(12, 10, 12, 2);

// Starts from the parent because the widget's own palette may already hold the colours of an
// earlier restyle, which would then feed into the next one.
QPalette inheritedPalette(const QWidget* widget)
{
    return widget->parentWidget() ? widget->parentWidget()->palette() : QApplication::palette(widget);
}

} // namespace

SidebarSkin* SidebarSkin::install(QWidget* sidebar)
{
    return new SidebarSkin(sidebar);
}

// The fill setting is recorded before the first restyle can change it. A second skin on the same
// sidebar could record the first one's setting as the original.
SidebarSkin::SidebarSkin(QWidget* sidebar)
    : QObject(sidebar)
    , sidebar_(sidebar)
    , ownAutoFill_(sidebar->autoFillBackground())
{
    onThemeRestyle(this, [this](const Theme& theme) { restyle(theme); });
    restyle(ThemeStore::shared().effective());
}

void SidebarSkin::restyle(const Theme& theme)
{
    if (theme.sidebarColor) {
        const QPalette base = inheritedPalette(sidebar_);
        sidebar_->setPalette(ThemePalettes::onColor(
            base, ThemePaint::color(*theme.sidebarColor), ThemePaint::accent(theme, base)));
        sidebar_->setBackgroundRole(QPalette::Window);
        // A child widget does not paint its palette's background by itself; without this the
        // parent would show through.
        sidebar_->setAutoFillBackground(true);
    } else {
        // A default-constructed palette sets no roles, so the sidebar inherits its colours again.
        sidebar_->setPalette(QPalette());
        sidebar_->setAutoFillBackground(ownAutoFill_);
    }
    restyleTextRoles(sidebar_);
}

SidebarListSkin* SidebarListSkin::install(QAbstractScrollArea* list)
{
    return new SidebarListSkin(list);
}

SidebarListSkin::SidebarListSkin(QAbstractScrollArea* list)
    : QObject(list)
    , list_(list)
{
    onThemeRestyle(this, [this](const Theme& theme) { restyle(theme); });
    restyle(ThemeStore::shared().effective());
}

void SidebarListSkin::restyle(const Theme& theme)
{
    const bool hidden = theme.sidebarColor.has_value();
    // The viewport, not the scroll area around it, paints the ground behind the rows.
    list_->viewport()->setAutoFillBackground(!hidden);
    list_->setAutoFillBackground(false);
}

HeaderBannerSkin* HeaderBannerSkin::install(QWidget* header)
{
    return new HeaderBannerSkin(header);
}

HeaderBannerSkin::HeaderBannerSkin(QWidget* header)
    : QObject(header)
    , header_(header)
    , ownMargins_(header->contentsMargins())
{
    header_->installEventFilter(this);
    // The band fades towards its trailing edge, where the figures stand: their texts must read on
    // its lightest (in a dark theme, darkest) end as well as on the full colour.
    setTextGround(header_, [this](const Theme& theme, const QPalette&) -> QColor {
        if (!theme.headerColor)
            return {};
        // The theme's own window colour: the page around may still hold the desktop's palette
        // while it is being built, before it moves into the window.
        return ThemePalettes::mix(QApplication::palette(header_).color(QPalette::Active, QPalette::Window),
            ThemePaint::color(*theme.headerColor), bannerFade);
    });
    onThemeRestyle(this, [this](const Theme& theme) { restyle(theme); });
    restyle(ThemeStore::shared().effective());
}

void HeaderBannerSkin::restyle(const Theme& theme)
{
    // Kept for eventFilter(), which gets no theme; an empty value turns the band off.
    color_ = theme.headerColor;
    if (color_) {
        const QPalette base = inheritedPalette(header_);
        header_->setPalette(
            ThemePalettes::onColor(base, ThemePaint::color(*color_), ThemePaint::accent(theme, base)));
        // Adds to the recorded margins, never the current ones, so repeated theme changes do not
        // pile up: a left margin of 8 is 20 after each.
        header_->setContentsMargins(ownMargins_ + bannerPadding);
    } else {
        header_->setPalette(QPalette());
        header_->setContentsMargins(ownMargins_);
    }
    restyleTextRoles(header_);
    // Qt does not know that the painting depends on color_, so the repaint is requested here.
    header_->update();
}

bool HeaderBannerSkin::eventFilter(QObject* watched, QEvent* event)
{
    // Painted before the header's own painting, so its content lies on top of the banner.
    if (watched == header_ && event->type() == QEvent::Paint && color_) {
        const QRectF band = QRectF(header_->contentsRect());
        const QColor color = ThemePaint::color(*color_);
        const bool leftToRight = header_->layoutDirection() == Qt::LeftToRight;
        // The gradient runs in reading direction, so a right-to-left layout has its full colour on
        // the right.
        QLinearGradient gradient(
            leftToRight ? band.topLeft() : band.topRight(), leftToRight ? band.topRight() : band.topLeft());
        gradient.setColorAt(0, color);
        gradient.setColorAt(1, ThemePaint::color(*color_, bannerFade));
        // This painter must end with the block, before the header opens its own on the same
        // widget.
        QPainter painter(header_);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(band, bannerRadius, bannerRadius);
        painter.fillPath(path, gradient);
    }
    // Returning true would swallow the event and the header would never draw its content.
    return false;
}

} // namespace vesmor
