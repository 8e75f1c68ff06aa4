#include "themes/ThemedText.h"

#include "themes/ThemePaint.h"
#include "themes/ThemeStore.h"

#include <QApplication>
#include <QHash>

namespace vesmor {

namespace {

const char* const roleProperty = "vesmorTextRole";

QColor roleColor(TextRole role, const Theme& theme, const QPalette& palette)
{
    switch (role) {
    case TextRole::primary:
        break;
    case TextRole::secondary:
        return ThemePaint::secondaryText(theme, palette);
    case TextRole::positive:
        return ThemePaint::positive(theme);
    case TextRole::negative:
        return ThemePaint::negative(theme);
    case TextRole::info:
        return ThemePaint::info(theme);
    case TextRole::warning:
        return ThemePaint::warning(theme);
    case TextRole::accent:
        return ThemePaint::accent(theme, palette);
    }
    return palette.color(QPalette::WindowText);
}

QHash<const QObject*, TextGround>& grounds()
{
    static QHash<const QObject*, TextGround> declared;
    return declared;
}

QColor ink(const QWidget* widget, TextRole role, const Theme& theme)
{
    // Read from the parent so that the widget's own earlier colour does not feed back.
    const QPalette inherited
        = widget->parentWidget() ? widget->parentWidget()->palette() : QApplication::palette(widget);
    // Theme colours are picked for fills and charts; as text they are kept readable.
    const QColor onWindow = role == TextRole::secondary
        ? ThemePaint::readableSecondary(roleColor(role, theme, inherited), inherited)
        : ThemePaint::readableText(roleColor(role, theme, inherited), inherited);
    const double ratio
        = role == TextRole::secondary ? ThemePaint::secondaryTextContrast : ThemePaint::bodyTextContrast;
    // The nearest painted ground is the one the text lies on. It is blended when painted, and
    // the blend rounds to the screen's 8 bits: the text keeps a little room above the ratio.
    constexpr double blendRoom = 0.1;
    for (const QWidget* under = widget; under; under = under->parentWidget()) {
        const auto declared = grounds().constFind(under);
        if (declared == grounds().cend())
            continue;
        const QColor ground = (*declared)(theme, under->palette());
        if (!ground.isValid())
            continue;
        const QColor held = ThemePaint::readable(onWindow, ground, ratio + blendRoom);
        // A mid-tone ground may leave no room for secondary text's margin (see readableSecondary).
        if (ThemePaint::contrast(held, ground) >= ratio + blendRoom)
            return held;
        return ThemePaint::readable(onWindow, ground, ThemePaint::bodyTextContrast + blendRoom);
    }
    return onWindow;
}

void style(QWidget* widget, TextRole role, const Theme& theme)
{
    if (role == TextRole::primary) {
        // Gives the text colour back to the parent's palette.
        widget->setPalette(QPalette());
        return;
    }
    const QColor color = ink(widget, role, theme);
    // Beneath a sheet the text keeps its hue, only fainter.
    QColor faint = color;
    faint.setAlphaF(color.alphaF() * 0.55f);
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, group == QPalette::Disabled ? faint : color);
        palette.setColor(group, QPalette::Text, group == QPalette::Disabled ? faint : color);
    }
    widget->setPalette(palette);
}

// The colour of a role is worked out against the palette the widget inherits, which may not be
// the window's yet when the role is given: a view built before its window takes the window's
// theme only when it moves into it, and Qt announces that to the children by polishing them as
// they are first shown, not by a palette change. Restyling sets the widget's palette, which
// announces itself once more; that second time the colour is already right and nothing is set.
//
// A view built on its own holds the desktop's palette until it moves into the window, while its
// children take the theme's class palette at once: when the view then takes the window's palette
// nothing changes for them and only the view is told. Their role colour, worked out against the
// view's old palette (dark grey in a dark theme), is renewed when the view's palette changes.
class InheritedPaletteWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::PaletteChange && event->type() != QEvent::Polish)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const Theme theme = ThemeStore::shared().effective();
        restyleIfStale(widget, theme);
        if (event->type() == QEvent::PaletteChange) {
            for (QObject* child : widget->children()) {
                if (child->isWidgetType())
                    restyleIfStale(static_cast<QWidget*>(child), theme);
            }
        }
        return false;
    }

private:
    static void restyleIfStale(QWidget* widget, const Theme& theme)
    {
        const TextRole role = textRole(widget);
        if (role != TextRole::primary
            && ink(widget, role, theme) != widget->palette().color(QPalette::Active, QPalette::WindowText))
            style(widget, role, theme);
    }
};

QObject& inheritedPaletteWatcher()
{
    static auto* watcher = new InheritedPaletteWatcher(qApp);
    return *watcher;
}

} // namespace

void setTextRole(QWidget* widget, TextRole role)
{
    if (!widget->property(roleProperty).isValid()) {
        widget->installEventFilter(&inheritedPaletteWatcher());
        if (QWidget* parent = widget->parentWidget())
            parent->installEventFilter(&inheritedPaletteWatcher());
    }
    widget->setProperty(roleProperty, int(role));
    style(widget, role, ThemeStore::shared().effective());
}

void setTextGround(QWidget* widget, TextGround ground)
{
    if (!grounds().contains(widget))
        QObject::connect(widget, &QObject::destroyed, [widget] { grounds().remove(widget); });
    grounds().insert(widget, std::move(ground));
    restyleTextRoles(widget);
    if (textRole(widget) != TextRole::primary)
        style(widget, textRole(widget), ThemeStore::shared().effective());
}

TextRole textRole(const QWidget* widget)
{
    const QVariant stored = widget->property(roleProperty);
    return stored.isValid() ? TextRole(stored.toInt()) : TextRole::primary;
}

void restyleTextRoles(QWidget* root)
{
    const Theme theme = ThemeStore::shared().effective();
    const QList<QWidget*> widgets = root ? root->findChildren<QWidget*>() : QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        const QVariant stored = widget->property(roleProperty);
        if (stored.isValid() && TextRole(stored.toInt()) != TextRole::primary)
            style(widget, TextRole(stored.toInt()), theme);
    }
}

} // namespace vesmor
