#pragma once

namespace vesmor {

// An opaque sRGB colour as plain data, each channel 0 to 1: the engine names colours without
// depending on Qt Gui; views turn it into a QColor.
struct Rgb {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;

    bool operator==(const Rgb&) const = default;
};

} // namespace vesmor
