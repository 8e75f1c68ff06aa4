// What the window really paints must read in every built-in theme: each page and sheet is drawn
// offscreen, and the text of every label, button and list cell is measured on the picture against
// the ground it lies on. A view that picks its colours by itself, or a sheet that paints its own
// rows, is held to the same ratios as the colour roles the other contrast tests compute.

#include "ui/window/MainWindowFixture.h"
#include "ui/window/SampleBook.h"

#include "database/Database.h"
#include "import/BankImportStart.h"
#include "support/TestFiles.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "widgets/DialogMove.h"
#include "window/SidebarItem.h"
#include "window/WindowDialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace vesmor;

namespace {

// One ink found in a patch of the picture: the colour farthest from the ground along one
// direction of colour, which is where a glyph's antialiased edge pixels lead to.
struct Ink {
    QColor color;
    int pixels = 0;
};

struct Patch {
    QRect area;
    bool large = false;
    std::string what;
    // A list's cell may hold a glyph, a colour dot or a pill beside its text: only the ink of
    // the most pixels, the text's, is held to the ratio there.
    bool mainInkOnly = false;
};

// The colour most of the patch shows.
QRgb groundOf(const QImage& picture, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    return ground;
}

// The inks of the text in a patch. A glyph's pixels lie between its ink and the ground, so the
// pixels are grouped by the direction in which they leave the ground, and each group's ink is its
// pixel farthest along. Black names beside red amounts in one row come out as two inks; the faint
// fringe of antialiasing is left out.
QList<Ink> inksOf(const QImage& picture, const QRect& area, QRgb ground)
{
    struct Far {
        QRgb color = 0;
        double reach = 0;
        int pixels = 0;
    };
    QHash<int, Far> directions;
    const double gr = qRed(ground), gg = qGreen(ground), gb = qBlue(ground);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const double dr = qRed(line[x]) - gr, dg = qGreen(line[x]) - gg, db = qBlue(line[x]) - gb;
            const double reach = std::sqrt(dr * dr + dg * dg + db * db);
            if (reach < 40)
                continue;
            const auto step = [reach](double d) { return int(std::lround(d / reach * 3)) + 3; };
            Far& far = directions[step(dr) * 49 + step(dg) * 7 + step(db)];
            ++far.pixels;
            if (reach > far.reach) {
                far.reach = reach;
                far.color = line[x];
            }
        }
    }
    QList<Far> found;
    for (const Far& far : std::as_const(directions)) {
        // A stray pixel is no text; a letter leaves several.
        if (far.pixels >= 12)
            found.append(far);
    }
    // The edge of a glyph on a tinted ground can fall into a direction of its own; it lies on
    // the way from the ground to its ink, and is no ink itself.
    const auto onTheWay = [&](const Far& edge, const Far& ink) {
        const double ex = qRed(edge.color) - gr, ey = qGreen(edge.color) - gg, ez = qBlue(edge.color) - gb;
        const double ix = qRed(ink.color) - gr, iy = qGreen(ink.color) - gg, iz = qBlue(ink.color) - gb;
        const double along = (ex * ix + ey * iy + ez * iz) / (ink.reach * ink.reach);
        const double dx = ex - along * ix, dy = ey - along * iy, dz = ez - along * iz;
        return along > 0 && along < 1 && std::sqrt(dx * dx + dy * dy + dz * dz) < 16;
    };
    QList<Ink> inks;
    for (const Far& far : std::as_const(found)) {
        const bool edge = std::any_of(found.cbegin(), found.cend(),
            [&](const Far& other) { return other.reach > far.reach && onTheWay(far, other); });
        if (!edge)
            inks.append({QColor::fromRgb(far.color), far.pixels});
    }
    return inks;
}

bool isLarge(const QFont& font)
{
    const QFontInfo info(font);
    const int px = info.pixelSize();
    return px >= 24 || (font.weight() >= QFont::DemiBold && px >= 19);
}

// Where a widget of the window is visible: its rectangle in window coordinates, cut to what no
// scroll area hides.
QRect shownArea(const QWidget* widget, const QWidget* window, const QRect& local)
{
    const QRect visible = widget->visibleRegion().boundingRect().intersected(local);
    if (visible.isEmpty())
        return {};
    return QRect(widget->mapTo(window, visible.topLeft()), visible.size());
}

std::string describe(const QWidget* widget, const QString& text)
{
    return (QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName()
        + QStringLiteral(" \"") + text.left(40) + QLatin1Char('"'))
        .toStdString();
}

bool shown(const QWidget* widget)
{
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

// A control the user cannot use now may grey its text; a label is text to read all the same.
bool enabledAndShown(const QWidget* widget)
{
    return shown(widget) && widget->isEnabled();
}

// The patches of text `root` shows in `window`: labels, push and tool buttons, and the cells of
// every list and table in view.
QList<Patch> textPatches(QWidget* root, QWidget* window)
{
    QList<Patch> patches;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!shown(label) || label->text().trimmed().isEmpty())
            continue;
        const QRect area = shownArea(label, window, label->contentsRect());
        if (!area.isEmpty())
            patches.append({area, isLarge(label->font()), describe(label, label->text())});
    }
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!enabledAndShown(button) || button->text().trimmed().isEmpty()
            || !(qobject_cast<const QPushButton*>(button) || qobject_cast<const QToolButton*>(button)))
            continue;
        const QRect area = shownArea(button, window, button->rect().adjusted(3, 3, -3, -3));
        if (!area.isEmpty())
            patches.append({area, isLarge(button->font()), describe(button, button->text())});
    }
    for (const QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        const QWidget* viewport = view->viewport();
        if (!enabledAndShown(view) || !view->model())
            continue;
        const QAbstractItemModel& model = *view->model();
        const QModelIndex root = view->rootIndex();
        const QModelIndex first = view->indexAt(QPoint(1, 1));
        const int top = first.isValid() ? first.row() : 0;
        for (int row = top; row < model.rowCount(root) && row < top + 40; ++row) {
            for (int column = 0; column < model.columnCount(root); ++column) {
                const QModelIndex index = model.index(row, column, root);
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.trimmed().isEmpty())
                    continue;
                QRect cell = view->visualRect(index).adjusted(1, 1, -1, -1);
                // A cell's icon is no text.
                if (!index.data(Qt::DecorationRole).isNull())
                    cell.setLeft(cell.left() + view->iconSize().width() + 6);
                const QRect area = shownArea(viewport, window, cell.intersected(viewport->rect()));
                const QVariant font = index.data(Qt::FontRole);
                if (!area.isEmpty())
                    patches.append({area, isLarge(font.isValid() ? font.value<QFont>() : view->font()),
                        describe(view, text), true});
            }
        }
    }
    return patches;
}

class RenderedContrastTest : public test::ThemedMainWindowFixture {
protected:
    // Measures every text of `root` (the whole window when none) that the window shows now, in
    // the theme in use.
    static void expectWindowReads(QWidget& window, const std::string& where, QWidget* root = nullptr)
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        // Drawn three times finer than the screen, so that the strokes of small letters reach
        // their full ink instead of the grey of their antialiased edges.
        constexpr int fine = 3;
        QImage picture(window.size() * fine, QImage::Format_RGB32);
        picture.setDevicePixelRatio(fine);
        picture.fill(Qt::black);
        window.render(&picture);
        picture.setDevicePixelRatio(1);
        for (const Patch& patch : textPatches(root ? root : &window, &window)) {
            const QRect area
                = QRect(patch.area.topLeft() * fine, patch.area.size() * fine).intersected(picture.rect());
            if (area.width() < 3 * fine || area.height() < 3 * fine)
                continue;
            const QRgb ground = groundOf(picture, area);
            const double least = patch.large ? ThemePaint::largeTextContrast : ThemePaint::bodyTextContrast;
            QList<Ink> inks = inksOf(picture, area, ground);
            if (patch.mainInkOnly && inks.size() > 1) {
                const auto most = std::max_element(inks.cbegin(), inks.cend(),
                    [](const Ink& a, const Ink& b) { return a.pixels < b.pixels; });
                inks = {*most};
            }
            for (const Ink& ink : std::as_const(inks)) {
                const double ratio = ThemePaint::contrast(ink.color, QColor::fromRgb(ground));
                EXPECT_GE(ratio, least)
                    << where << ": " << patch.what << ", " << ink.color.name().toStdString() << " on "
                    << QColor::fromRgb(ground).name().toStdString() << " (" << ink.pixels << " pixels)";
            }
        }
    }

    static std::string named(const Theme& theme, const QString& what)
    {
        return (theme.id + QStringLiteral(", ") + what).toStdString();
    }
};

TEST_F(RenderedContrastTest, HomeReadsInEveryBuiltInTheme)
{
    test::writeSampleBook(*store->db());
    store->reload();
    ContentView& window = openWindow();
    window.resize(1440, 1100);
    for (const Theme& theme : Theme::builtIns()) {
        ThemeStore::shared().apply(theme, false);
        // The page is made anew in the theme, as when the program starts in it.
        window.setSelection(SidebarItem::of(SidebarItem::Page::all));
        settle();
        window.setSelection(SidebarItem::of(SidebarItem::Page::home));
        settle();
        expectWindowReads(window, named(theme, QStringLiteral("Home")), area(window).router()->page());
    }
}

// The review paints its own rows: their dates, payees and amounts are measured as drawn.
TEST_F(RenderedContrastTest, TheBankImportReviewReadsInEveryBuiltInTheme)
{
    const qint64 checking = makeAccount(QStringLiteral("Checking"));
    ContentView& window = openWindow();
    const QString file = path(QStringLiteral("statement.ofx"));
    test::writeFile(file,
        "<OFX><STMTRS><BANKACCTFROM><BANKID>1<ACCTID>99</BANKACCTFROM><BANKTRANLIST>"
        "<STMTTRN><DTPOSTED>20260105<TRNAMT>-42.17<FITID>a1<NAME>Corner Grocery</STMTTRN>"
        "<STMTTRN><DTPOSTED>20260106<TRNAMT>1250.00<FITID>a2<NAME>Payroll</STMTTRN>"
        "<STMTTRN><DTPOSTED>20260107<TRNAMT>-9.99<FITID>a3<NAME>Streaming</STMTTRN>"
        "</BANKTRANLIST></STMTRS></OFX>");
    WindowDialogs& dialogs = *area(window).dialogs();
    for (const Theme& theme : Theme::builtIns()) {
        ThemeStore::shared().apply(theme, false);
        openBankFile(*store, file, checking);
        waitForBankFile();
        ASSERT_NE(store->bankImport(), nullptr);
        settle();
        MovableSheet* sheet = dialogs.bankImportSheet();
        ASSERT_TRUE(sheet && sheet->isPresented() && sheet->content());
        auto* rows = sheet->content()->findChild<QAbstractItemView*>(QStringLiteral("importRows"));
        ASSERT_NE(rows, nullptr);
        expectWindowReads(window, named(theme, QStringLiteral("bank import review")), rows);
        sheet->setPresented(false);
        settle();
    }
}

} // namespace
