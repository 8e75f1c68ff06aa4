#pragma once

#include "themes/Theme.h"

#include <QMargins>
#include <QObject>

class QAbstractScrollArea;
class QWidget;

namespace vesmor {

// The main window's sidebar column on the theme's sidebar colour, with light text and controls
// whatever the theme's appearance. Without a sidebar colour the column is left as the desktop
// draws it. Follows every theme change for as long as the sidebar lives.
class SidebarSkin : public QObject {
    Q_OBJECT
public:
    static SidebarSkin* install(QWidget* sidebar);
    void restyle(const Theme& theme);

private:
    explicit SidebarSkin(QWidget* sidebar);

    QWidget* sidebar_;
    bool ownAutoFill_;
};

// The list inside the sidebar: its own background is hidden while the theme sets a sidebar
// colour, so that the colour behind it shows.
class SidebarListSkin : public QObject {
    Q_OBJECT
public:
    static SidebarListSkin* install(QAbstractScrollArea* list);
    void restyle(const Theme& theme);

private:
    explicit SidebarListSkin(QAbstractScrollArea* list);

    QAbstractScrollArea* list_;
};

// The banner behind an account page's header: a rounded band in the theme's header colour,
// fading to 78 % at its trailing edge, with light text on it and 12 px of room left and right,
// 10 above and 2 below. Without a header colour the header is left untouched.
class HeaderBannerSkin : public QObject {
    Q_OBJECT
public:
    static HeaderBannerSkin* install(QWidget* header);
    void restyle(const Theme& theme);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HeaderBannerSkin(QWidget* header);

    QWidget* header_;
    QMargins ownMargins_;
    std::optional<ThemeColor> color_;
};

} // namespace vesmor
