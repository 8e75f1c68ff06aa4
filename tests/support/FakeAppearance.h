#pragma once

#include "themes/SystemAppearance.h"

namespace vesmor::test {

// A desktop whose light or dark mode a test switches by hand.
class FakeAppearance : public SystemAppearance {
public:
    using SystemAppearance::SystemAppearance;

    bool isDark() const override { return dark_; }

    // Changes the mode and announces it the way the desktop does, also when nothing changed.
    void setDark(bool dark)
    {
        dark_ = dark;
        Q_EMIT maybeChanged();
    }

private:
    bool dark_ = false;
};

} // namespace vesmor::test
