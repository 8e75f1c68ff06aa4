/*
 * Gives a category a palette colour by hashing its top-level name, so that subcategories share
 * their parent's colour.
 */
#include "themes/CategoryPillColor.h"

#include <QList>

namespace vesmor::CategoryPillColor {

QString familyName(const QString& key)
{
    const QStringList pieces = key.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? key : pieces.constFirst();
}

quint32 fold(const QString& text)
{
    // The mask is the modulo 2^31. "AB" folds to 65 * 31 + 66 = 2081, which among 12 colours is
    // position 5.
    constexpr quint64 mask = (quint64(1) << 31) - 1;
    quint64 h = 0;
    // Folded over code points, so a letter outside the basic plane counts once.
    for (char32_t scalar : text.toUcs4())
        h = (h * 31 + scalar) & mask;
    return quint32(h);
}

int index(const QString& key, int count)
{
    return int(fold(familyName(key)) % quint32(count));
}

ThemeColor of(const QString& key, const Theme& theme)
{
    const QList<ThemeColor> colors = theme.paletteColors();
    return colors.at(index(key, int(colors.size())));
}

} // namespace vesmor::CategoryPillColor
