#pragma once

#include <QColor>
#include <QWidget>

namespace vesmor {

// The card shown while the program starts: the icon, the name and version, the maker's logo,
// web address and rights line on a rounded navy panel without a frame, floating above the
// other windows. It fades away by itself after a moment, or at once when clicked. A window
// that asks something of the user (a password, a question) takes its place at once: the card
// never hides a dialog that holds the keyboard.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize cardSize {560, 470};
    static constexpr int lifetimeMs = 2800;
    static constexpr int fadeMs = 450;
    static const QColor navy;

    // Shows the card, unless one is shown or a dialog asks something, and has it dismissed
    // after its lifetime.
    static void show();
    // Shows the card once `window` has been drawn for the first time: making the card takes
    // longer than drawing the window, which must not wait for it.
    static void showOnceDrawn(QWidget* window);
    // Fades the card out and removes it; nothing when none is shown.
    static void dismiss();
    // The card while it is shown (a card fading out is no longer shown).
    static SplashScreen* current();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SplashScreen();
};

} // namespace vesmor
