#pragma once

#include "themes/SystemAppearance.h"

namespace vesmor {

// The desktop's light or dark mode, read from the lightness of the application's own palette
// (the themes never replace it; they give the widgets palettes of their own). Announces every
// theme or palette change the desktop sends.
class PaletteAppearance : public SystemAppearance {
    Q_OBJECT
public:
    explicit PaletteAppearance(QObject* parent = nullptr);

    bool isDark() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vesmor
