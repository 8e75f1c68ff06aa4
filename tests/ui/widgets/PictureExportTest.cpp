/*
 * Checks how a page of a window is offered and written as a PNG, a PDF, a clipboard picture and a
 * print layout. The fixture builds a main window with a toolbar and a label as its page, and tests
 * that need a picture show the window first. Answers for the save panels are queued before each
 * save, and the results are read back from the written files, the clipboard and the store's
 * messages. The print layout is worked out from sizes alone, so its test needs no window.
 */
#include "widgets/PictureExport.h"

#include "store/AppStore.h"
#include "support/ScratchSettings.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace vesmor;

namespace {

// The window is not shown by SetUp, so a test can also ask for a picture of a page that is not on
// screen.
class PictureExportTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        toolbar = window.addToolBar(QStringLiteral("Toolbar"));
        auto* central = new QWidget;
        auto* column = new QVBoxLayout(central);
        page = new QLabel(QStringLiteral("A page worth keeping"));
        page->setMinimumSize(300, 150);
        page->setAutoFillBackground(true);
        column->addWidget(page);
        window.setCentralWidget(central);
        window.resize(500, 300);
    }
    // Waits until the window is exposed. A failed assertion here leaves only this helper, and the
    // calling test goes on.
    void show()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    bool inToolbar(const PictureExport& exporter) const
    {
        // Visibility is asked relative to the window, so a button hidden inside the toolbar does
        // not count although its parent is right.
        return exporter.button()->parentWidget() == toolbar && exporter.button()->isVisibleTo(&window);
    }

    test::ScratchSettings scratch;
    QMainWindow window;
    // The window owns the toolbar and, through its central widget, the page; these are plain
    // pointers to them. A test may delete the page itself, since Qt then takes it out of its
    // parent.
    QToolBar* toolbar = nullptr;
    QLabel* page = nullptr;
};

TEST_F(PictureExportTest, NamesAndHelp)
{
    PictureExport exporter(page, *store, QStringLiteral("Net Worth Graph"));
    EXPECT_EQ(exporter.helpText(), "Save this net worth graph as a picture or PDF, copy it, or print it");
    EXPECT_EQ(exporter.button()->toolTip(), exporter.helpText());
    EXPECT_EQ(PictureExport::suggestedFileName("Net Worth Graph", "png"), "Net Worth Graph.png");
    // Slashes and colons each become a hyphen while spaces stay, so "A/B: C" gives "A-B- C".
    EXPECT_EQ(PictureExport::suggestedFileName("A/B: C", "pdf"), "A-B- C.pdf");
    QStringList items;
    for (QAction* action : exporter.menu()->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items,
        QStringList({"Save as Image (PNG)\u2026", "Save as PDF\u2026", "-", "Copy Picture", "Print\u2026"}));
}

TEST_F(PictureExportTest, TheMenuIsInTheToolbarWhileThePageIsShown)
{
    auto* exporter = new PictureExport(page, *store, QStringLiteral("Report"));
    show();
    // The toolbar shows what it holds once it has laid itself out.
    QTRY_VERIFY(inToolbar(*exporter));
    page->hide();
    EXPECT_FALSE(inToolbar(*exporter));
    page->show();
    QTRY_VERIFY(inToolbar(*exporter));
    // The button is the toolbar's child by now, so deleting the page would not remove it through
    // Qt's ownership alone. The exporter has to take it away, or a dead button would stay in the
    // bar.
    delete page;
    EXPECT_TRUE(toolbar->findChildren<QToolButton*>(QStringLiteral("exportButton")).isEmpty());
}

TEST_F(PictureExportTest, NoPictureOfAPageNotOnScreen)
{
    PictureExport exporter(page, *store, QStringLiteral("Report"));
    // An answer is ready although no panel should open: if one did, both the list of asked panels
    // and the file would show it.
    prompts.answerSave(path("never.png"));
    exporter.saveImage();
    EXPECT_EQ(store->errorMessage(),
        QStringLiteral(
            "Vesmor couldn't make a picture of this page. Try again once it has finished drawing."));
    EXPECT_TRUE(prompts.askedPanels.isEmpty());
    EXPECT_FALSE(QFile::exists(path("never.png")));
}

TEST_F(PictureExportTest, SavesPngAndPdfAndCopies)
{
    PictureExport exporter(page, *store, QStringLiteral("Spending: 2024"));
    show();
    const std::optional<QImage> picture = exporter.picture();
    ASSERT_TRUE(picture);
    // The picture is in device pixels and the page in logical ones. At a ratio of 2, a page of 300
    // by 150 gives 600 by 300, which divides back to the page's size.
    EXPECT_EQ(QSizeF(picture->size()) / picture->devicePixelRatio(), QSizeF(page->size()));

    prompts.answerSave(path("shot.png"));
    exporter.saveImage();
    ASSERT_EQ(prompts.askedPanels.size(), 1);
    EXPECT_EQ(prompts.askedPanels.at(0).title, "Save as Image");
    EXPECT_EQ(prompts.askedPanels.at(0).proposedName, "Spending- 2024.png");
    // Saved pictures are sharper than the screen: the PNG at twice its pixels or more, marked
    // with its resolution so that it still shows at the page's size.
    const double pngScale = PictureExport::pngScale(page->devicePixelRatioF());
    const QImage png(path("shot.png"));
    EXPECT_EQ(png.size(), (QSizeF(page->size()) * pngScale).toSize());
    // Scale 1 stands for 72 dots an inch, and an inch is 0.0254 m. Scale 2 gives 144 / 0.0254,
    // about 5669.3; the image holds whole dots per metre, hence the tolerance of 1.
    EXPECT_NEAR(png.dotsPerMeterX(), pngScale * 72 / 0.0254, 1);

    prompts.answerSave(path("shot.pdf"));
    exporter.savePDF();
    EXPECT_EQ(prompts.askedPanels.at(1).title, "Save as PDF");
    QFile pdf(path("shot.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The lookahead leaves out "/Type /Pages", the node that groups a PDF's pages, so only real
    // pages are counted.
    const QRegularExpression pageMark(QStringLiteral("/Type\\s*/Page(?!s)"));
    EXPECT_EQ(QString::fromLatin1(bytes).count(pageMark), 1);
    // One picture at print resolution, compressed without loss.
    EXPECT_FALSE(bytes.contains("/DCTDecode"));
    const QRegularExpression widthMark(QStringLiteral("/Width\\s+(\\d+)"));
    const QRegularExpressionMatch width = widthMark.match(QString::fromLatin1(bytes));
    ASSERT_TRUE(width.hasMatch());
    // One pixel less is allowed for rounding.
    EXPECT_GE(width.captured(1).toInt(), qRound(page->width() * PictureExport::pdfScale) - 1);

    // A cancelled panel writes nothing and says nothing.
    exporter.saveImage();
    // No answer was queued for that last save, which is how the test plays a cancelled panel.
    EXPECT_FALSE(store->errorMessage());

    exporter.copyPicture();
    EXPECT_EQ(QApplication::clipboard()->image().size(), picture->size());
    EXPECT_EQ(store->statusMessage(), "Copied the picture.");

    prompts.answerSave(path("missing/folder/shot.png"));
    exporter.saveImage();
    EXPECT_TRUE(store->errorMessage());
    prompts.answerSave(path("missing/folder/shot.pdf"));
    // Cleared so that the message checked next can only come from the PDF, not from the failed
    // PNG.
    store->setErrorMessage(std::nullopt);
    exporter.savePDF();
    EXPECT_EQ(store->errorMessage(), QStringLiteral("Vesmor couldn't save the PDF."));
}

TEST(PictureExportLayout, PrintsWideInLandscapeAndNeverEnlarges)
{
    const QSizeF letter(612, 792);
    struct Case {
        QSizeF picture;
        QPageLayout::Orientation orientation;
        double scale;
    };
    // Each scale leaves 72 points of the paper's side free: (792 - 72) / 900 is 0.8. For the wide
    // picture the height would allow (612 - 72) / 500, or 1.08, so the width decides. The small
    // squares would fit many times over but stay at 1, and equal sides count as landscape.
    const Case cases[] = {
        {{900, 500}, QPageLayout::Landscape, (792.0 - 72) / 900},
        {{500, 900}, QPageLayout::Portrait, (792.0 - 72) / 900},
        {{100, 100}, QPageLayout::Landscape, 1.0},
        {{0.5, 0.5}, QPageLayout::Landscape, 1.0},
    };
    for (const Case& c : cases) {
        const PictureExport::PrintLayout layout = PictureExport::printLayout(c.picture, letter);
        EXPECT_EQ(layout.orientation, c.orientation) << c.picture.width();
        EXPECT_DOUBLE_EQ(layout.scale, c.scale) << c.picture.width();
    }
}

} // namespace
