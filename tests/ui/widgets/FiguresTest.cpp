#include "widgets/Figures.h"

#include <QApplication>
#include <QFontDatabase>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// Whatever font a list starts from, its figures come out in a font whose ten digits are of one
// width, at the size asked for.
TEST(FiguresTest, EveryInstalledFamilyGivesFiguresOfOneWidth)
{
    QStringList families = QFontDatabase::families();
    families.prepend(QApplication::font().family());
    for (const QString& family : families) {
        QFont base(family);
        base.setPointSizeF(11);
        const QFont figures = Figures::font(base);
        EXPECT_TRUE(Figures::hasEqualDigits(figures))
            << family.toStdString() << " gives " << figures.family().toStdString();
        EXPECT_DOUBLE_EQ(figures.pointSizeF(), 11) << family.toStdString();
    }
}

} // namespace
