/*
 * Finds a font whose digits share one width. font() looks in its table first and, on a miss, has
 * chosen() try the candidates with hasEqualDigits().
 */
#include "widgets/Figures.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

namespace vesmor::Figures {

namespace {

// Sans-serif families of the Linux desktop that draw their digits at one width.
const QStringList& candidates()
{
    static const QStringList families {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Nimbus Sans"), QStringLiteral("Noto Sans"), QStringLiteral("Cantarell")};
    return families;
}

QFont chosen(const QFont& base)
{
    if (hasEqualDigits(base))
        return base;
    for (const QString& family : candidates()) {
        // Qt quietly substitutes another font for a missing family, and the test below would then
        // measure the substitute.
        if (!QFontDatabase::hasFamily(family))
            continue;
        QFont font = base;
        font.setFamilies({family});
        if (hasEqualDigits(font))
            return font;
    }
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // pointSizeF() is -1 for a font sized in pixels, so the size is copied in the unit that `base`
    // uses.
    if (base.pointSizeF() > 0)
        fixed.setPointSizeF(base.pointSizeF());
    else
        fixed.setPixelSize(base.pixelSize());
    fixed.setWeight(base.weight());
    return fixed;
}

} // namespace

bool hasEqualDigits(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit) {
        // Widths are fractional, so they are compared with a tolerance.
        if (!qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(digit)), zero))
            return false;
    }
    return true;
}

QFont font(const QFont& base)
{
    // Lists ask for every cell they paint: the choice is made once per font.
    static QHash<QString, QFont> made;
    // The key includes size and weight, so each variant of a family has its own entry.
    const QString key = base.key();
    const auto found = made.constFind(key);
    if (found != made.cend())
        return *found;
    const QFont figures = chosen(base);
    made.insert(key, figures);
    return figures;
}

} // namespace vesmor::Figures
