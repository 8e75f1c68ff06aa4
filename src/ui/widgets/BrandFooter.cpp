/*
 * Builds a two-line footer, a flat link button over a text label, and colours both for the
 * background they sit on. The constructor lays the two out and hooks restyle() to theme changes.
 * restyle() reads onDark_, so setOnDark() stores the flag first and then restyles.
 */
#include "widgets/BrandFooter.h"

#include "app/Branding.h"
#include "themes/PaintedText.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemeStore.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesmor {

namespace {
QFont captionFont(const QFont& base, bool semibold)
{
    QFont font = base;
    // The caption is 0.78 of the base size but not under 7 points: a 13-point base gives 10.14, an
    // 8-point one would give 6.24 and is raised to 7.
    font.setPointSizeF(std::max(7.0, base.pointSizeF() * 0.78));
    if (semibold)
        font.setWeight(QFont::DemiBold);
    return font;
}
} // namespace

BrandFooter::BrandFooter(bool onDark, QWidget* parent)
    : QWidget(parent)
    , onDark_(onDark)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(1);
    link_ = new QPushButton(Branding::footerLabel(), this);
    link_->setFlat(true);
    link_->setCursor(Qt::PointingHandCursor);
    // A link to the maker's site is no step of the work: Tab passes it by.
    link_->setFocusPolicy(Qt::ClickFocus);
    link_->setToolTip(QStringLiteral("Visit ") + Branding::webDomain());
    link_->setFont(captionFont(font(), true));
    link_->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    connect(link_, &QPushButton::clicked, this, [] { QDesktopServices::openUrl(Branding::websiteURL()); });
    rights_ = new QLabel(Branding::rightsLine(), this);
    rights_->setFont(captionFont(font(), false));
    rights_->setAlignment(Qt::AlignCenter);
    column->addWidget(link_, 0, Qt::AlignHCenter);
    column->addWidget(rights_, 0, Qt::AlignHCenter);
    setAccessibleName(Branding::footerLabel() + QStringLiteral(". ") + Branding::rightsLine());
    onThemeRestyle(this, [this](const Theme& theme) { restyle(theme); });
    // Has to come after link_ and rights_ are created, because restyle() writes to both.
    restyle(ThemeStore::shared().effective());
}

void BrandFooter::setOnDark(bool onDark)
{
    onDark_ = onDark;
    restyle(ThemeStore::shared().effective());
}

void BrandFooter::restyle(const Theme& theme)
{
    // On dark, white at alpha 191 of 255, independent of the theme.
    const QColor color
        = onDark_ ? QColor(255, 255, 255, int(255 * 0.75)) : PaintedText::secondaryInk(theme, palette());
    // A button draws its text with ButtonText and a label with WindowText; setting both roles on
    // both widgets lets one loop serve them.
    for (QWidget* line : {static_cast<QWidget*>(link_), static_cast<QWidget*>(rights_)}) {
        QPalette colours = line->palette();
        colours.setColor(QPalette::WindowText, color);
        colours.setColor(QPalette::ButtonText, color);
        colours.setColor(QPalette::Text, color);
        line->setPalette(colours);
    }
}

} // namespace vesmor
