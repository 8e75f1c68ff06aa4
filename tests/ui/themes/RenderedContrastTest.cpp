// What the window really paints must read in every built-in theme: each page and sheet is drawn
// offscreen, and the text of every label, button and list cell is measured on the picture against
// the ground it lies on. A view that picks its colours by itself, or a sheet that paints its own
// rows, is held to the same ratios as the colour roles the other contrast tests compute.

#include "ui/window/MainWindowFixture.h"
#include "ui/window/SampleBook.h"

#include "accounts/ReconcilePanel.h"
#include "accounts/SummaryCards.h"
#include "budget/BudgetChanges.h"
#include "budget/BudgetView.h"
#include "categories/CategoryEditSheet.h"
#include "categories/CategoryManagerSheet.h"
#include "database/Database.h"
#include "editor/InlineEditor.h"
#include "import/BankImportStart.h"
#include "insights/InsightChip.h"
#include "pane/AccountPane.h"
#include "pane/AccountPaneHeader.h"
#include "register/RegisterModel.h"
#include "reports/ReportRows.h"
#include "reports/ReportView.h"
#include "reports/ReportsPage.h"
#include "schedule/CalendarCell.h"
#include "schedule/CalendarWeeks.h"
#include "schedule/CalendarWeeksView.h"
#include "schedule/ScheduleSheet.h"
#include "settings/SettingsWindow.h"
#include "settings/ThemePreview.h"
#include "support/TestFiles.h"
#include "themes/ThemeApplier.h"
#include "themes/ThemePaint.h"
#include "themes/ThemedStyle.h"
#include "themes/ThemedText.h"
#include "widgets/BrandFooter.h"
#include "widgets/DialogMove.h"
#include "window/SidebarItem.h"
#include "window/WindowDialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

using namespace vesmor;

namespace {

// One ink found in a patch of the picture: the colour farthest from the ground along one
// direction of colour, which is where a glyph's antialiased edge pixels lead to.
struct Ink {
    QColor color;
    int pixels = 0;
    // How far across the patch the ink's pixels reach: a line of text runs along, an icon or a
    // colour dot beside it keeps to a small square.
    int span = 0;
};

struct Patch {
    QRect area;
    bool large = false;
    std::string what;
    // A list's cell may hold a glyph, a colour dot or a pill beside its text: only the ink of
    // the most pixels, the text's, is held to the ratio there.
    bool mainInkOnly = false;
    // Grey secondary text is also measured as the screen shows it, by the darkest pixel of its
    // glyphs, whose thin strokes never reach the full ink.
    bool atScreenPixels = false;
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
        int atFarthest = 0;
        int left = INT_MAX;
        int right = INT_MIN;
    };
    QHash<int, Far> directions;
    const double gr = qRed(ground), gg = qGreen(ground), gb = qBlue(ground);
    // Calls `each` with every pixel that leaves the ground, its direction and how far it goes.
    const auto walk = [&](const auto& each) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = area.left(); x <= area.right(); ++x) {
                const double dr = qRed(line[x]) - gr, dg = qGreen(line[x]) - gg, db = qBlue(line[x]) - gb;
                const double reach = std::sqrt(dr * dr + dg * dg + db * db);
                if (reach < 40)
                    continue;
                const auto step = [reach](double d) { return int(std::lround(d / reach * 3)) + 3; };
                each(x, y, line[x], step(dr) * 49 + step(dg) * 7 + step(db), reach);
            }
        }
    };
    walk([&](int, int, QRgb pixel, int direction, double reach) {
        Far& far = directions[direction];
        ++far.pixels;
        if (reach > far.reach) {
            far.reach = reach;
            far.color = pixel;
            far.atFarthest = 0;
        }
        if (pixel == far.color)
            ++far.atFarthest;
    });
    // How far the ink reaches across the patch is taken from its strong pixels: a pill's faint
    // wash leads in the direction of the colour dot on it, and would lend the dot the wash's width.
    walk([&](int x, int, QRgb, int direction, double reach) {
        Far& far = directions[direction];
        if (reach * 2 >= far.reach) {
            far.left = std::min(far.left, x);
            far.right = std::max(far.right, x);
        }
    });
    // The colour fills a whole line or column of the patch: text never does, the page around a
    // plate that a cell's text lies on (a selected row's rounded veil) does, and so does the
    // light end of a button's shaded face while it has the focus.
    const auto fillsALine = [&](QRgb color) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            if (std::all_of(
                    line + area.left(), line + area.right() + 1, [color](QRgb p) { return p == color; }))
                return true;
        }
        for (int x = area.left(); x <= area.right(); ++x) {
            bool whole = true;
            for (int y = area.top(); y <= area.bottom() && whole; ++y)
                whole = reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x] == color;
            if (whole)
                return true;
        }
        return false;
    };
    QList<Far> found;
    QList<Far> grounds;
    const int patchSize = area.width() * area.height();
    for (const Far& far : std::as_const(directions)) {
        // A stray pixel is no text; a letter leaves several. A wide stretch of one flat colour
        // is a second ground, such as the row around a pill or a selection plate; a glyph's
        // strokes always have antialiased edges.
        const bool flat
            = (far.atFarthest * 10 > far.pixels * 9 && far.pixels * 20 > patchSize) || fillsALine(far.color);
        if (flat)
            grounds.append(far);
        else if (far.pixels >= 12)
            found.append(far);
    }
    // The edge of a glyph on a tinted ground can fall into a direction of its own; it lies on
    // the way from the ground to its ink, and is no ink itself. So do the rounded corners of a
    // plate, on the way from the plate to the page around it.
    const auto onTheWay = [&](const Far& edge, const Far& ink) {
        const double ex = qRed(edge.color) - gr, ey = qGreen(edge.color) - gg, ez = qBlue(edge.color) - gb;
        const double ix = qRed(ink.color) - gr, iy = qGreen(ink.color) - gg, iz = qBlue(ink.color) - gb;
        const double along = (ex * ix + ey * iy + ez * iz) / (ink.reach * ink.reach);
        const double dx = ex - along * ix, dy = ey - along * iy, dz = ez - along * iz;
        return along > 0 && along < 1 && std::sqrt(dx * dx + dy * dy + dz * dz) < 16;
    };
    QList<Ink> inks;
    for (const Far& far : std::as_const(found)) {
        const bool edge = std::any_of(found.cbegin(), found.cend(), [&](const Far& other) {
            return other.reach > far.reach && onTheWay(far, other);
        }) || std::any_of(grounds.cbegin(), grounds.cend(), [&](const Far& other) {
            return onTheWay(far, other);
        });
        if (!edge)
            inks.append({QColor::fromRgb(far.color), far.pixels, far.right - far.left + 1});
    }
    return inks;
}

// The ink of a cell's text among the dot, glyph or pill drawn beside it: of the inks that run
// along the text's width, the farthest from the ground. On a pill's tinted wash the antialiased
// edges of the letters lean towards the wash's hue and come out as a fainter ink of their own
// along the same width; the letters' own colour lies beyond them.
Ink textInk(const QList<Ink>& inks, QRgb ground)
{
    const int widest = std::max_element(inks.cbegin(), inks.cend(), [](const Ink& a, const Ink& b) {
        return a.span < b.span;
    })->span;
    const auto reach = [ground](const Ink& ink) {
        const int dr = ink.color.red() - qRed(ground), dg = ink.color.green() - qGreen(ground),
                  db = ink.color.blue() - qBlue(ground);
        return dr * dr + dg * dg + db * db;
    };
    const Ink* text = nullptr;
    for (const Ink& ink : inks) {
        if (ink.span * 2 >= widest && (!text || reach(ink) > reach(*text)))
            text = &ink;
    }
    return *text;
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

// Where a label draws its text: a short caption centred in a wide label lies over whatever the
// label covers (a ring around it, a bar below), which is no ground of the text.
QRect textArea(const QLabel* label)
{
    const QRect room = label->contentsRect().adjusted(
        label->margin(), label->margin(), -label->margin(), -label->margin());
    const QString text = Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText
        ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
        : label->text();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect drawn = QFontMetrics(label->font()).boundingRect(room, flags, text);
    return drawn.adjusted(-3, -2, 3, 2).intersected(label->contentsRect());
}

// Where a push button draws its text: beside its icon, both centred together. An icon is a
// picture, held to no text ratio.
QRect buttonTextArea(const QAbstractButton* button)
{
    const QRect inside = button->rect().adjusted(3, 3, -3, -3);
    if (!qobject_cast<const QPushButton*>(button) || button->icon().isNull())
        return inside;
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    const int textWidth = button->fontMetrics().horizontalAdvance(text);
    const int icon = button->iconSize().width() + 4;
    const int left = button->rect().center().x() - (icon + textWidth) / 2 + icon;
    return QRect(left - 2, inside.top(), textWidth + 4, inside.height()).intersected(inside);
}

// The patches of text `root` shows in `window`: labels, push and tool buttons, and the cells of
// every list and table in view.
QList<Patch> textPatches(QWidget* root, QWidget* window)
{
    QList<Patch> patches;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        // The caption of a control the user cannot use now is greyed with it, as the
        // guidelines allow.
        if (!enabledAndShown(label) || label->text().trimmed().isEmpty())
            continue;
        const QRect area = shownArea(label, window, textArea(label));
        if (!area.isEmpty())
            patches.append({area, isLarge(label->font()), describe(label, label->text()), false,
                textRole(label) == TextRole::secondary && label->text().trimmed().size() > 2});
    }
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!enabledAndShown(button) || button->text().trimmed().isEmpty()
            || !(qobject_cast<const QPushButton*>(button) || qobject_cast<const QToolButton*>(button)))
            continue;
        const QRect area = shownArea(button, window, buttonTextArea(button));
        // The caption of a prominent or a default button lies on a fill of its own: measured as
        // the screen shows it too.
        const auto* push = qobject_cast<const QPushButton*>(button);
        const bool onFill
            = button->property(ThemedStyle::prominentProperty).toBool() || (push && push->isDefault());
        if (!area.isEmpty())
            patches.append({area, isLarge(button->font()), describe(button, button->text()), false, onFill});
    }
    // The Insights page's chips paint their label and count on a wash of their own; the glyph
    // beside them is no text.
    for (const InsightChip* chip : root->findChildren<InsightChip*>()) {
        const QRect area = shownArea(chip, window, chip->rect().adjusted(2, 2, -2, -2));
        if (shown(chip) && !area.isEmpty())
            patches.append({area, false, describe(chip, chip->text()), true});
    }
    // A field's typed text, or its placeholder while it is empty, on the field's own ground.
    for (const QLineEdit* field : root->findChildren<QLineEdit*>()) {
        const QString text = field->text().isEmpty() ? field->placeholderText() : field->text();
        if (!enabledAndShown(field) || text.trimmed().isEmpty() || field->echoMode() != QLineEdit::Normal)
            continue;
        const QRect inside = field->rect().adjusted(4, 3, -4, -3);
        const int width = field->fontMetrics().horizontalAdvance(text) + 6;
        const QRect area = shownArea(field, window,
            QRect(inside.left(), inside.top(), std::min(width, inside.width()), inside.height()));
        if (!area.isEmpty())
            patches.append({area, isLarge(field->font()), describe(field, text)});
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
                // A row the list's edge cuts shows the tops of its letters only, their faint edges
                // without the ink; it is read once scrolled into view.
                if (cell.top() < 0 || cell.bottom() > viewport->rect().bottom())
                    continue;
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
        // Only what is measured is drawn.
        const QRect drawn = root ? QRect(root->mapTo(&window, QPoint()), root->size()) : window.rect();
        window.render(&picture, drawn.topLeft(), QRegion(drawn));
        picture.setDevicePixelRatio(1);
        const QList<Patch> patches = textPatches(root ? root : &window, &window);
        expectPatchesRead(picture, fine, patches, where);

        QList<Patch> secondary;
        std::copy_if(patches.cbegin(), patches.cend(), std::back_inserter(secondary),
            [](const Patch& patch) { return patch.atScreenPixels; });
        QImage screen(window.size(), QImage::Format_RGB32);
        screen.fill(Qt::black);
        window.render(&screen, drawn.topLeft(), QRegion(drawn));
        expectPatchesRead(screen, 1, secondary, where + ", as the screen shows it");
    }

    // Measures each patch of a picture drawn `fine` times finer than the screen.
    static void expectPatchesRead(const QImage& picture, int fine, const QList<Patch>& patches, const std::string& where)
    {
        for (const Patch& patch : patches) {
            const QRect area
                = QRect(patch.area.topLeft() * fine, patch.area.size() * fine).intersected(picture.rect());
            if (area.width() < 3 * fine || area.height() < 3 * fine)
                continue;
            const QRgb ground = groundOf(picture, area);
            const double least = patch.large ? ThemePaint::largeTextContrast : ThemePaint::bodyTextContrast;
            QList<Ink> inks = inksOf(picture, area, ground);
            if (patch.mainInkOnly && inks.size() > 1)
                inks = {textInk(inks, ground)};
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

// Texts on grounds a view paints itself: the account's summary cards and the reconcile bar tint
// theirs, a segmented choice shows its checked button in the accent, and the sidebar's footer
// lies on the sidebar.
TEST_F(RenderedContrastTest, TintedCardsBarsAndCheckedChoicesReadInEveryBuiltInTheme)
{
    test::writeSampleBook(*store->db());
    store->reload();
    const auto checking = std::find_if(store->accounts().cbegin(), store->accounts().cend(),
        [](const Account& account) { return account.name == QLatin1String("Everyday Checking"); });
    ASSERT_NE(checking, store->accounts().cend());
    ContentView& window = openWindow();
    window.resize(1440, 1000);
    for (const Theme& theme : Theme::builtIns()) {
        ThemeStore::shared().apply(theme, false);
        window.setSelection(SidebarItem::of(SidebarItem::Page::home));
        settle();
        window.setSelection(SidebarItem::accountOf(checking->id));
        settle();
        QWidget* page = area(window).router()->page();
        for (int i = 0; i < 200 && page->findChild<RegisterView*>()->loading(); ++i)
            QTest::qWait(10);
        settle();
        if (auto* cards = page->findChild<SummaryCards*>(); cards && cards->isVisible())
            expectWindowReads(window, named(theme, QStringLiteral("summary cards")), cards);
        for (QPushButton* choice : page->findChildren<QPushButton*>()) {
            if (choice->isCheckable() && choice->isChecked() && choice->isVisible())
                expectWindowReads(
                    window, named(theme, QStringLiteral("checked choice")), choice->parentWidget());
        }
        for (BrandFooter* footer : window.findChildren<BrandFooter*>()) {
            if (footer->isVisible())
                expectWindowReads(window, named(theme, QStringLiteral("footer")), footer);
        }
        store->setReconcile(ReconcileSession {checking->id, QStringLiteral("2024-04-30"), 0});
        settle();
        auto* pane = page->findChild<AccountPane*>();
        ASSERT_TRUE(pane && pane->reconcilePanel());
        expectWindowReads(window, named(theme, QStringLiteral("reconcile bar")), pane->reconcilePanel());
        store->setReconcile(std::nullopt);
        settle();
    }
}

// The preview in the preferences draws the chosen theme, not the one in use: its text must read
// whichever theme the window is in, a dark theme's pale amounts included.
TEST_F(RenderedContrastTest, TheThemePreviewReadsWhateverThemeIsInUse)
{
    for (const char* inUse : {"standard", "navy-dark"}) {
        const auto current = std::find_if(Theme::builtIns().cbegin(), Theme::builtIns().cend(),
            [inUse](const Theme& theme) { return theme.id == QLatin1String(inUse); });
        ASSERT_NE(current, Theme::builtIns().cend());
        ThemeStore::shared().apply(*current, false);
        settle();
        ThemePreview preview;
        preview.resize(preview.sizeHint());
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        // The lines of text the sample draws: its title, then three rows.
        const int line = preview.fontMetrics().height();
        QList<QRect> lines {QRect(8, 8, preview.width() - 16, line)};
        for (int row = 0; row < 3; ++row)
            lines.append(QRect(8, 8 + line + 8 + row * (line + 8) + 4, preview.width() - 16, line));
        for (const Theme& previewed : Theme::builtIns()) {
            preview.setTheme(previewed);
            constexpr int fine = 3;
            QImage picture(preview.size() * fine, QImage::Format_RGB32);
            picture.setDevicePixelRatio(fine);
            preview.render(&picture);
            picture.setDevicePixelRatio(1);
            QList<Patch> patches;
            for (const QRect& area : lines)
                patches.append({area, false, "sample line"});
            expectPatchesRead(picture, fine, patches,
                (QString::fromLatin1(inUse) + QStringLiteral(", preview of ") + previewed.id).toStdString());
        }
    }
}

// The walk through the window runs once per built-in theme, so that a theme's shortfalls are
// told apart from another's and the walks can run side by side.
class RenderedWalkTest : public RenderedContrastTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        RenderedContrastTest::SetUp();
        test::writeSampleBook(*store->db());
        const BudgetMonth month = BudgetMonth::fromKey(QDate::currentDate().toString("yyyy-MM")).value();
        for (const auto& [category, cents] : {std::pair {"Food:Groceries", 60000},
                 std::pair {"Utilities:Electric", 12000}, std::pair {"Leisure:Subscriptions", 1599}})
            ASSERT_TRUE(addBudgetItem(*store, QString::fromLatin1(category), QStringLiteral("General"),
                BudgetFreq::monthly, std::nullopt, cents, month));
        store->reload();
        const auto found = std::find_if(Theme::builtIns().cbegin(), Theme::builtIns().cend(),
            [](const Theme& theme) { return theme.id.toStdString() == GetParam(); });
        ASSERT_NE(found, Theme::builtIns().cend());
        theme = *found;
        // The window is made in the theme, as when the program starts in it.
        ThemeStore::shared().apply(theme, false);
        settle();
    }

    qint64 accountNamed(const char* name) const
    {
        for (const Account& account : store->accounts()) {
            if (account.name == QLatin1String(name))
                return account.id;
        }
        ADD_FAILURE() << "no account " << name;
        return 0;
    }

    // Shows a page and waits until what it loads in steps (a register's rows, a report) is in.
    QWidget* show(ContentView& window, const SidebarItem& item)
    {
        window.setSelection(item);
        settle();
        QWidget* page = area(window).router()->page();
        for (int i = 0; i < 200; ++i) {
            const QList<RegisterView*> registers = page->findChildren<RegisterView*>();
            if (std::none_of(
                    registers.cbegin(), registers.cend(), [](const RegisterView* r) { return r->loading(); }))
                break;
            QTest::qWait(10);
        }
        settle();
        return page;
    }

    void expectPageReads(ContentView& window, const QString& what, QWidget* root)
    {
        expectWindowReads(window, named(theme, what), root);
    }

    // The editor over a register: an entered row, then the same row with its split lines.
    void expectEditorReads(ContentView& window, QWidget* page, const QString& what)
    {
        auto* view = page->findChild<RegisterView*>();
        ASSERT_NE(view, nullptr);
        // A scheduled row drawn ahead of its day opens its schedule, not the editor.
        int row = 0;
        while (row < view->model().rowCount() && view->model().txn(row).id < 0)
            ++row;
        ASSERT_LT(row, view->model().rowCount()) << what.toStdString();
        for (const bool split : {false, true}) {
            view->openRow(view->model().txn(row), split);
            settle();
            ASSERT_NE(view->editor(), nullptr);
            expectPageReads(
                window, what + (split ? QStringLiteral(", split editor") : QStringLiteral(", editor")), page);
            view->editor()->cancel();
            settle();
        }
    }

    // The statement sheet, then the bar shown while the account is being reconciled.
    void expectReconcileReads(ContentView& window, QWidget* page, qint64 account)
    {
        auto* pane = page->findChild<AccountPane*>();
        ASSERT_NE(pane, nullptr);
        QTest::mouseClick(pane->header()->reconcileButton(), Qt::LeftButton);
        settle();
        ASSERT_TRUE(pane->reconcileSheet()->isPresented());
        expectPageReads(window, QStringLiteral("statement sheet"), pane->reconcileSheet()->content());
        pane->reconcileSheet()->setPresented(false);
        store->setReconcile(ReconcileSession {account, QStringLiteral("2024-04-30"), 0});
        settle();
        ASSERT_NE(pane->reconcilePanel(), nullptr);
        expectPageReads(window, QStringLiteral("reconcile bar"), pane->reconcilePanel());
        store->setReconcile(std::nullopt);
        settle();
    }

    void expectBudgetDrillReads(ContentView& window, QWidget* page)
    {
        auto* budget = qobject_cast<BudgetView*>(page) ? qobject_cast<BudgetView*>(page)
                                                       : page->findChild<BudgetView*>();
        ASSERT_NE(budget, nullptr);
        budget->presentDrill(BudgetDrillTarget {QUuid::createUuid(), std::nullopt, QStringLiteral("Food")});
        settle();
        ASSERT_TRUE(budget->drillSheet()->isPresented());
        expectPageReads(window, QStringLiteral("budget drill-down"), budget->drillSheet()->content());
        budget->drillSheet()->setPresented(false);
        settle();
    }

    void expectReportReads(ContentView& window, QWidget* page)
    {
        auto* reports = qobject_cast<ReportsPage*>(page);
        ASSERT_NE(reports, nullptr);
        ReportRowList* list = reports->catalogueList();
        // Category Summary, a table of names and amounts.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
            list->visualRect(list->model()->index(1, 0)).center());
        settle();
        ReportView* report = reports->reportView();
        ASSERT_NE(report, nullptr);
        for (int i = 0; i < 200 && !report->output(); ++i)
            QTest::qWait(10);
        settle();
        expectPageReads(window, QStringLiteral("Category Summary report"), page);

        // Its Customize sheet, with a search typed into its field.
        QTest::mouseClick(report->customizeButton(), Qt::LeftButton);
        settle();
        MovableSheet* sheet = report->customizeSheet();
        ASSERT_TRUE(sheet && sheet->isPresented());
        auto* search = sheet->content()->findChild<QLineEdit*>(QStringLiteral("filterSearch"));
        ASSERT_NE(search, nullptr);
        QTest::keyClicks(search, QStringLiteral("Check"));
        settle();
        expectPageReads(window, QStringLiteral("Customize sheet, searched"), sheet->content());
        sheet->setPresented(false);
        settle();
    }

    // The category manager, and its sheet for a new subcategory over it.
    void expectCategorySheetsRead(ContentView& window)
    {
        store->setShowCategoryManager(true);
        settle();
        MovableSheet* sheet = area(window).dialogs()->categorySheet();
        ASSERT_TRUE(sheet && sheet->isPresented());
        auto* manager = qobject_cast<CategoryManagerSheet*>(sheet->content());
        ASSERT_NE(manager, nullptr);
        expectPageReads(window, QStringLiteral("categories"), manager);
        manager->openEditor(CategoryEditorMode::create(QStringLiteral("Food")));
        settle();
        CategoryEditSheet* edit = nullptr;
        for (CategoryEditSheet* each : window.findChildren<CategoryEditSheet*>()) {
            if (each->isVisible())
                edit = each;
        }
        ASSERT_NE(edit, nullptr);
        expectPageReads(window, QStringLiteral("category edit sheet"), edit);
        store->setShowCategoryManager(false);
        settle();
    }

    void expectAccountSheetsRead(ContentView& window, qint64 account)
    {
        WindowDialogs& dialogs = *area(window).dialogs();
        dialogs.setShowAddAccount(true);
        settle();
        ASSERT_TRUE(dialogs.addAccountSheet()->isPresented());
        expectPageReads(window, QStringLiteral("add account"), dialogs.addAccountSheet()->content());
        dialogs.setShowAddAccount(false);
        settle();
        dialogs.openSettings(*store->account(account));
        settle();
        ASSERT_TRUE(dialogs.settingsSheet()->isPresented());
        expectPageReads(window, QStringLiteral("account settings"), dialogs.settingsSheet()->content());
        dialogs.settingsSheet()->setPresented(false);
        settle();
    }

    // The preferences are a window of their own; each of its tabs is read.
    void expectPreferencesRead()
    {
        SettingsWindow preferences(*store);
        preferences.resize(760, 640);
        preferences.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preferences));
        for (int tab = 0; tab < preferences.tabs()->count(); ++tab) {
            preferences.tabs()->setCurrentIndex(tab);
            settle();
            expectWindowReads(preferences,
                named(theme, QStringLiteral("preferences, ") + preferences.tabs()->tabText(tab)));
        }
    }

    // The Calendar paints its cells: each day's label, its "more" row and its balance pill, on
    // the ground of the day (today's tint, every other month's shade).
    void expectCalendarCellsRead(ContentView& window, QWidget* page)
    {
        auto* weeks = page->findChild<CalendarWeeksView*>();
        ASSERT_NE(weeks, nullptr);
        const auto [first, last] = weeks->visibleWeeks();
        QList<Patch> patches;
        const auto add = [&](const QRectF& rect, const QString& what) {
            const QRect area = rect.toAlignedRect().adjusted(1, 1, -1, -1).intersected(weeks->viewport()->rect());
            if (area.height() > 6)
                patches.append({QRect(weeks->viewport()->mapTo(&window, area.topLeft()), area.size()), false,
                    what.toStdString()});
        };
        for (int week = first; week <= last; ++week) {
            for (int column = 0; column < 7; ++column) {
                const QDate day = CalendarWeeks::weekStart(week).addDays(column);
                add(CalendarCell::labelLine(weeks->cellRect(day)), QStringLiteral("day label ") + day.toString(Qt::ISODate));
                for (const CalendarCell::Item& item : weeks->items(day)) {
                    if (item.kind != CalendarCell::ItemKind::entry)
                        add(item.rect, (item.kind == CalendarCell::ItemKind::more ? QStringLiteral("more ")
                                                                                   : QStringLiteral("balance "))
                                + day.toString(Qt::ISODate));
                }
            }
        }
        constexpr int fine = 3;
        QImage picture(window.size() * fine, QImage::Format_RGB32);
        picture.setDevicePixelRatio(fine);
        window.render(&picture);
        picture.setDevicePixelRatio(1);
        expectPatchesRead(picture, fine, patches, named(theme, QStringLiteral("Calendar cells")));
    }

    // The schedule sheet's month grid: weekends, today and the days of the months around.
    void expectScheduleSheetReads()
    {
        ScheduleRule rule;
        rule.start = QDate::currentDate();
        rule.dayOfMonth = rule.start.day();
        ScheduleSheet sheet(QStringLiteral("Rent"), rule,
            {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
            [](const ScheduleRule&) { return std::optional<QString>(); });
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        settle();
        expectWindowReads(sheet, named(theme, QStringLiteral("schedule sheet")));
    }

    Theme theme;
};

TEST_P(RenderedWalkTest, EveryPageAndSheetReads)
{
    ContentView& window = openWindow();
    window.resize(1440, 1000);
    settle();
    // Home with the whole window around it: the sidebar, the toolbar and the footer.
    show(window, SidebarItem::of(SidebarItem::Page::home));
    expectPageReads(window, QStringLiteral("Home and the window"), &window);

    const qint64 checking = accountNamed("Everyday Checking");
    QWidget* page = show(window, SidebarItem::accountOf(checking));
    expectPageReads(window, QStringLiteral("Everyday Checking"), page);
    expectEditorReads(window, page, QStringLiteral("Everyday Checking"));
    expectReconcileReads(window, page, checking);

    page = show(window, SidebarItem::of(SidebarItem::Page::all));
    expectPageReads(window, QStringLiteral("All Transactions"), page);
    expectEditorReads(window, page, QStringLiteral("All Transactions"));

    for (const char* account : {"Visa Rewards", "Brokerage", "House", "Mortgage"})
        expectPageReads(window, QString::fromLatin1(account),
            show(window, SidebarItem::accountOf(accountNamed(account))));

    page = show(window, SidebarItem::of(SidebarItem::Page::budget));
    expectPageReads(window, QStringLiteral("Budget"), page);
    expectBudgetDrillReads(window, page);

    page = show(window, SidebarItem::of(SidebarItem::Page::calendar));
    expectPageReads(window, QStringLiteral("Calendar"), page);
    expectCalendarCellsRead(window, page);
    for (const auto& [kind, name] : {std::pair {SidebarItem::Page::scheduled, "Scheduled"},
             std::pair {SidebarItem::Page::importCheck, "Import"},
             std::pair {SidebarItem::Page::insights, "Insights"},
             std::pair {SidebarItem::Page::customGraphs, "Custom Graphs"},
             std::pair {SidebarItem::Page::homeValue, "Properties"}})
        expectPageReads(window, QString::fromLatin1(name), show(window, SidebarItem::of(kind)));
    for (const GraphKind kind : GraphKinds::all())
        expectPageReads(window, GraphKinds::title(kind), show(window, SidebarItem::graphOf(kind)));

    page = show(window, SidebarItem::of(SidebarItem::Page::reports));
    expectPageReads(window, QStringLiteral("Reports"), page);
    expectReportReads(window, page);

    expectCategorySheetsRead(window);
    expectAccountSheetsRead(window, checking);
    expectPreferencesRead();
    expectScheduleSheetReads();
}

INSTANTIATE_TEST_SUITE_P(BuiltInThemes, RenderedWalkTest, ::testing::ValuesIn([] {
    std::vector<std::string> ids;
    for (const Theme& theme : Theme::builtIns())
        ids.push_back(theme.id.toStdString());
    return ids;
}()),
    [](const ::testing::TestParamInfo<std::string>& info) {
        std::string name = info.param;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
