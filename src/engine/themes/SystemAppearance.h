#pragma once

#include <QObject>

namespace vesmor {

// Where the theme store learns whether the desktop is in dark mode. The windows supply one
// that reads the platform's palette; tests supply a switch of their own.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isDark() const = 0;

Q_SIGNALS:
    // The desktop's look may have changed; listeners read isDark() again when they need it.
    void maybeChanged();
};

} // namespace vesmor
