/*
 * Checks that an amount too wide for its cell gives way to a short form such as $90.0M. The first
 * test calls the fitting function directly with widths measured from the font; the second goes
 * through the delegate, which takes its text from a model and the cents from a separate role.
 */
#include "widgets/AmountCell.h"

#include "support/ScratchSettings.h"

#include <QFontMetrics>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <gtest/gtest.h>

using namespace vesmor;

namespace {

// A figure that fits shows whole; one that does not shows its short form, never a cut figure.
TEST(AmountCellTest, AFigureTooWideShowsItsShortFormWhole)
{
    test::ScratchSettings settings;
    const QFontMetrics metrics(QFont {});
    const QString full = QStringLiteral("90,000,000.00");
    // Measuring with the metrics under test puts the boundary at an exact pixel: at this width the
    // figure still fits, one pixel less forces the short form.
    const int wide = metrics.horizontalAdvance(full);
    const struct {
        qint64 cents;
        int width;
        const char* shown;
    } cases[] = {
        {9'000'000'000, wide, "90,000,000.00"},
        {9'000'000'000, wide - 1, "$90.0M"},
        {-9'000'000'000, wide / 2, "-$90.0M"},
        {123'456'00, wide / 2, "$123K"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(fittedAmount(full, each.cents, metrics, each.width), QString::fromUtf8(each.shown))
            << each.cents << " in " << each.width;
}

// Makes the style option setup callable from a test, so the text can be read without painting.
struct ProbedDelegate : AmountCellDelegate {
    using AmountCellDelegate::AmountCellDelegate;
    using AmountCellDelegate::initStyleOption;
};

TEST(AmountCellTest, TheDelegateShortensOnlyWhatItsCellCannotHold)
{
    test::ScratchSettings settings;
    constexpr int centsRole = Qt::UserRole + 1;
    QStandardItemModel model(2, 1);
    for (const auto& [row, cents] : {std::pair {0, qint64(9'000'000'000)}, std::pair {1, qint64(1250)}}) {
        model.setData(model.index(row, 0), cents == 1250 ? "$12.50" : "$90,000,000.00");
        model.setData(model.index(row, 0), cents, centsRole);
    }
    QTableView view;
    view.setModel(&model);
    ProbedDelegate delegate(centsRole);
    view.setItemDelegate(&delegate);
    // Does what a view does before painting a cell: fills an option, gives it a rectangle of the
    // wanted width and returns the text the delegate settles on.
    const auto shown = [&](int row, int width) {
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.rect = QRect(0, 0, width, 24);
        option.widget = &view;
        delegate.initStyleOption(&option, model.index(row, 0));
        return option.text;
    };
    EXPECT_EQ(shown(0, 400), "$90,000,000.00");
    EXPECT_EQ(shown(0, 60), "$90.0M");
    // The same 60 pixels that shortened row 0 leave this one alone, as its text fits.
    EXPECT_EQ(shown(1, 60), "$12.50");
}

} // namespace
