#pragma once

#include "themes/ThemedText.h"

#include <QLabel>

#include <optional>

namespace vesmor {

// An amount of a Home card: "-", the currency symbol, then the amount with two decimals and
// grouping. Below zero it takes the theme's negative colour whatever its tint.
class DashAmount : public QLabel {
    Q_OBJECT
public:
    DashAmount(qint64 cents, bool bold = false, std::optional<TextRole> tint = std::nullopt,
        QWidget* parent = nullptr);

    qint64 cents() const { return cents_; }
    // The colour role the amount is drawn in.
    static TextRole roleFor(qint64 cents, std::optional<TextRole> tint);

private:
    qint64 cents_;
};

} // namespace vesmor
