#pragma once

#include "themes/Theme.h"

#include <QObject>
#include <QPalette>

#include <functional>

namespace vesmor {

class ThemeStore;

// Gives every widget of the program the colours of the effective theme, in place: palettes
// change and widgets repaint, nothing is rebuilt, so an open editor or sheet keeps what the
// user typed. The themed palette is given per widget class, which leaves the application's
// own palette to the desktop so that its light or dark mode can still be read.
class ThemeApplier : public QObject {
    Q_OBJECT
public:
    // Follows `store` from now on and applies its effective theme at once.
    explicit ThemeApplier(ThemeStore& store, QObject* parent = nullptr);
    ~ThemeApplier() override;

    // The applier that installThemes() made, or nullptr.
    static ThemeApplier* instance();

    // Restyles every widget from the store's effective theme: the widget palettes now, the
    // skins and text colours that derive from them right after the current event.
    void apply();

    // The theme applied last.
    const Theme& theme() const { return theme_; }

Q_SIGNALS:
    // The widget palettes are in place; skins set their own colours now, before the text
    // colours that depend on them.
    void restyling(const vesmor::Theme& theme);
    // Everything is restyled and repaint was requested.
    void applied(const vesmor::Theme& theme);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleApply();
    void finishApply();

    ThemeStore& store_;
    Theme theme_;
    QPalette system_;
    bool applying_ = false;
    bool scheduled_ = false;
};

// Runs `restyle` with the effective theme whenever the widget palettes have just changed (or,
// with no applier installed, whenever the shared store asks for a new appearance), for as long
// as `receiver` lives.
void onThemeRestyle(QObject* receiver, std::function<void(const Theme&)> restyle);

// Makes the program follow its themes: the desktop's mode read from the platform palette and
// the effective theme of the shared store applied to every window from now on. Call once,
// after the QApplication exists; later calls return the same applier.
ThemeApplier& installThemes();

} // namespace vesmor
