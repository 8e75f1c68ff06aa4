/*
 * Fills palettes role by role, either from a fixed set of colours or by recolouring a palette
 * passed in. themed() picks a starting palette, then applies accent, surface tint and legibility
 * corrections in that order, because the corrections measure text against the backgrounds the tint
 * has produced. onColor() instead derives its backgrounds from one colour and puts fixed light
 * text on them. Both set their live selection colours through setHighlight(). No state is kept
 * between calls.
 */
#include "themes/ThemePalettes.h"

#include "themes/ThemePaint.h"

#include <algorithm>

namespace vesmor::ThemePalettes {

namespace {

// The designated initialisers below must name these members in this order. One left out would
// become an invalid QColor, which build() would copy into the palette unchecked.
struct Scheme {
    QColor window, windowText, base, alternateBase, text, button, buttonText, light, midlight, mid, dark,
        shadow, highlight, highlightedText, link, linkVisited, toolTipBase, toolTipText, disabledText;
};

// Active and Inactive come out identical, so a window keeps its colours when it loses the focus.
// Disabled takes disabledText for its text roles, the window colour for fields, so that they sink
// into their surroundings, and mid for the highlight.
QPalette build(const Scheme& s)
{
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, s.window);
        p.setColor(group, QPalette::WindowText, disabled ? s.disabledText : s.windowText);
        p.setColor(group, QPalette::Base, disabled ? s.window : s.base);
        p.setColor(group, QPalette::AlternateBase, s.alternateBase);
        p.setColor(group, QPalette::Text, disabled ? s.disabledText : s.text);
        p.setColor(group, QPalette::Button, s.button);
        p.setColor(group, QPalette::ButtonText, disabled ? s.disabledText : s.buttonText);
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Light, s.light);
        p.setColor(group, QPalette::Midlight, s.midlight);
        p.setColor(group, QPalette::Mid, s.mid);
        p.setColor(group, QPalette::Dark, s.dark);
        p.setColor(group, QPalette::Shadow, s.shadow);
        p.setColor(group, QPalette::Highlight, disabled ? s.mid : s.highlight);
        p.setColor(group, QPalette::HighlightedText, disabled ? s.disabledText : s.highlightedText);
        p.setColor(group, QPalette::Link, s.link);
        p.setColor(group, QPalette::LinkVisited, s.linkVisited);
        p.setColor(group, QPalette::ToolTipBase, s.toolTipBase);
        p.setColor(group, QPalette::ToolTipText, s.toolTipText);
        // The same translucent ink goes into all three groups. In the light palette, 29 at 45 %
        // over the white field shows as about 153, which is why themed() corrects this role
        // afterwards.
        QColor placeholder = s.text;
        placeholder.setAlphaF(0.45f);
        p.setColor(group, QPalette::PlaceholderText, placeholder);
    }
    return p;
}

// Selected rows show their text on the highlight: both come from one plate, so that the text
// reads on light and dark accents alike.
void setHighlight(QPalette& palette, QPalette::ColorGroup group, const QColor& accent)
{
    // The plate may shift the fill away from the accent passed in so that its ink reads. Setting
    // one of these roles without the other would break that pairing.
    const ThemePaint::Plate plate = ThemePaint::plate(accent);
    palette.setColor(group, QPalette::Highlight, plate.fill);
    palette.setColor(group, QPalette::HighlightedText, plate.ink);
}

} // namespace

QPalette standardLight()
{
    return build({
        .window = QColor(236, 236, 238),
        .windowText = QColor(29, 29, 31),
        .base = QColor(255, 255, 255),
        .alternateBase = QColor(244, 245, 247),
        .text = QColor(29, 29, 31),
        .button = QColor(248, 248, 250),
        .buttonText = QColor(29, 29, 31),
        .light = QColor(255, 255, 255),
        .midlight = QColor(226, 226, 229),
        .mid = QColor(190, 190, 194),
        .dark = QColor(160, 160, 164),
        .shadow = QColor(110, 110, 114),
        .highlight = QColor(0, 122, 255),
        .highlightedText = QColor(255, 255, 255),
        .link = QColor(0, 104, 218),
        .linkVisited = QColor(128, 60, 180),
        .toolTipBase = QColor(250, 250, 250),
        .toolTipText = QColor(29, 29, 31),
        .disabledText = QColor(160, 160, 164),
    });
}

QPalette standardDark()
{
    return build({
        .window = QColor(44, 44, 47),
        .windowText = QColor(235, 235, 240),
        .base = QColor(30, 30, 33),
        .alternateBase = QColor(38, 38, 42),
        .text = QColor(235, 235, 240),
        .button = QColor(62, 62, 66),
        .buttonText = QColor(235, 235, 240),
        .light = QColor(88, 88, 94),
        .midlight = QColor(70, 70, 75),
        .mid = QColor(52, 52, 56),
        .dark = QColor(24, 24, 27),
        .shadow = QColor(0, 0, 0),
        .highlight = QColor(10, 132, 255),
        .highlightedText = QColor(255, 255, 255),
        .link = QColor(64, 156, 255),
        .linkVisited = QColor(191, 120, 242),
        .toolTipBase = QColor(58, 58, 62),
        .toolTipText = QColor(235, 235, 240),
        .disabledText = QColor(120, 120, 126),
    });
}

// Interpolates each channel linearly: 0 gives the colour of `base`, 1 that of `over`, and
// opacities outside that range are clamped. A channel of 236 with 100 laid over it at 0.25 gives
// 236 × 0.75 + 100 × 0.25 = 202. Alpha comes from `base` alone, so an opaque background stays
// opaque and transparency in `over` has no effect.
QColor mix(const QColor& base, const QColor& over, double opacity)
{
    const double t = std::clamp(opacity, 0.0, 1.0);
    const QColor a = base.toRgb();
    const QColor b = over.toRgb();
    return QColor::fromRgbF(float(a.redF() * (1 - t) + b.redF() * t),
        float(a.greenF() * (1 - t) + b.greenF() * t), float(a.blueF() * (1 - t) + b.blueF() * t), a.alphaF());
}

QPalette themed(const Theme& theme, const QPalette& system)
{
    const bool systemDark = ThemePaint::isDark(system);
    QPalette palette = system;
    // Only a mismatch replaces the palette. Any other appearance value keeps `system`, including
    // the roles this function never touches.
    if (theme.appearance == QLatin1String("light") && systemDark)
        palette = standardLight();
    else if (theme.appearance == QLatin1String("dark") && !systemDark)
        palette = standardDark();

    // Asked again because the swap may have reversed the answer: systemDark describes the desktop,
    // this the palette now being coloured.
    const bool dark = ThemePaint::isDark(palette);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // Without a theme accent this is the highlight of the chosen palette, which after a swap
        // is the program's own blue. It must be read before setHighlight() overwrites that role.
        const QColor accent
            = theme.accent ? ThemePaint::color(*theme.accent) : palette.color(group, QPalette::Highlight);
        setHighlight(palette, group, accent);
        // The link starts from the accent itself, not from the plate's fill, and keeps the
        // palette's colour when the theme sets no accent. On a dark palette lighter(115)
        // multiplies the HSV value by 1.15, so 200 becomes 230.
        if (theme.accent)
            palette.setColor(group, QPalette::Link, dark ? accent.lighter(115) : accent);
    }
    if (theme.surfaceTint) {
        const QColor tint = ThemePaint::color(*theme.surfaceTint);
        // Disabled is tinted too, otherwise disabled widgets would show as untinted patches in a
        // tinted window.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (QPalette::ColorRole role :
                {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button}) {
                palette.setColor(
                    group, role, mix(palette.color(group, role), tint, theme.surfaceTintStrength));
            }
        }
    }
    // Links are text: a light accent on a light window (or a dark one on a dark window) is
    // deepened or lightened until it reads.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // This has to follow the tint: a colour corrected earlier would have been measured against
        // backgrounds that then changed.
        for (QPalette::ColorRole role : {QPalette::Link, QPalette::LinkVisited})
            palette.setColor(group, role, ThemePaint::readableText(palette.color(group, role), palette));
    }
    // A field's placeholder says what goes in it, and is read like any label: its faint grey is
    // deepened (or lightened) until it reads on the field and on the window around it.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::PlaceholderText,
            ThemePaint::readableText(palette.color(group, QPalette::PlaceholderText), palette));
    return palette;
}

// Roles not set here, such as links and tooltips, keep their values from `base`.
QPalette onColor(const QPalette& base, const QColor& background, const QColor& accent)
{
    QPalette palette = base;
    const QColor text(245, 245, 247);
    QColor dimmed = text;
    dimmed.setAlphaF(0.45f);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::Base, background);
        // The surfaces and edges are steps of HSV value from the one background: at value 100,
        // alternate rows get 115, buttons 135, and the Dark edge 100 / 1.6, about 62.
        palette.setColor(group, QPalette::AlternateBase, background.lighter(115));
        palette.setColor(group, QPalette::Button, background.lighter(135));
        palette.setColor(group, QPalette::WindowText, disabled ? dimmed : text);
        palette.setColor(group, QPalette::Text, disabled ? dimmed : text);
        palette.setColor(group, QPalette::ButtonText, disabled ? dimmed : text);
        palette.setColor(group, QPalette::PlaceholderText, dimmed);
        palette.setColor(group, QPalette::Light, background.lighter(160));
        palette.setColor(group, QPalette::Midlight, background.lighter(140));
        palette.setColor(group, QPalette::Mid, background.darker(120));
        palette.setColor(group, QPalette::Dark, background.darker(160));
        // A disabled selection is a lighter shade of the background, so the accent marks only
        // selections in enabled widgets.
        if (disabled) {
            palette.setColor(group, QPalette::Highlight, background.lighter(140));
            palette.setColor(group, QPalette::HighlightedText, dimmed);
        } else {
            setHighlight(palette, group, accent);
        }
    }
    return palette;
}

} // namespace vesmor::ThemePalettes
