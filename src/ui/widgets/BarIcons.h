#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace vesmor {

// The full-colour pictures of the window toolbar and the register's footer buttons. They keep
// their own colours in light and dark themes.
enum class BarIcon {
    edit,
    split,
    reconcile,
    newTransaction,
    print,
    deleteTransaction,
    categories,
    tags,
    download,
    hidezero
};

namespace BarIcons {

// Every kind, in the order above.
const QList<BarIcon>& all();

// The stored name: "edit", "split", "reconcile", "new", "print", "delete", "categories",
// "tags", "download", "hidezero".
QString rawValue(BarIcon icon);
// Exact, case-sensitive match of a stored name.
std::optional<BarIcon> fromRaw(const QString& raw);

// The picture: 120 by 120 pixels on a transparent background. Drawn once per process; later
// calls return the same image.
const QImage& image(BarIcon icon);

} // namespace BarIcons

} // namespace vesmor
