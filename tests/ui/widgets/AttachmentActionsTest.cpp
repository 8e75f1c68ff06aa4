#include "widgets/AttachmentActions.h"
#include "store/AppStore.h"
#include "support/StoreFixture.h"

#include <QDesktopServices>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QUrl>

using namespace vesmor;

namespace {

// Stands in for the desktop: records the files it was asked to open.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls << url; }
};

class AttachmentActionsTest : public test::StoreFixture {
protected:
    qint64 attach(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        if (!account)
            account = makeAccount(QStringLiteral("Checking"));
        const qint64 txn = makeTxn(account, QStringLiteral("2024-05-01"), -500);
        EXPECT_TRUE(attachFile(*store, path(name), txn, AttachmentOwner::transaction));
        return txn;
    }
    OpenedFiles desktop;
    qint64 account = 0;
};

TEST(AttachmentPrintScaleTest, PicturesShrinkToFitTheMarginsAndAreNeverEnlarged)
{
    const QSizeF letter(612, 792);
    struct Case {
        QSizeF picture;
        double scale;
    };
    const QList<Case> cases {
        {{270, 360}, 1.0}, // small: printed as it is
        {{1080, 720}, 540.0 / 1080}, // wide: the width decides
        {{540, 2160}, 720.0 / 2160}, // tall: the height decides
        {{0, 0}, 1.0}, // sides of a point or less count as one
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(attachmentPrintScale(letter, c.picture), c.scale) << c.picture.width();
}

TEST(PdfPagePlacementTest, PagesFitThePaperTurnedToMatchIt)
{
    const QSizeF letter(612, 792);
    struct Case {
        const char* name;
        QSizeF page;
        bool turned;
        QRectF target;
    };
    const Case cases[] = {
        {"letter on letter", {612, 792}, false, {0, 0, 612, 792}},
        {"half size, enlarged", {306, 396}, false, {0, 0, 612, 792}},
        {"A4, narrower", {595, 842}, false, {(612 - 595 * 792.0 / 842) / 2, 0, 595 * 792.0 / 842, 792}},
        {"landscape, turned", {792, 612}, true, {0, 0, 612, 792}},
        {"wide strip, turned", {1000, 100}, true, {(612 - 79.2) / 2, 0, 79.2, 792}},
        {"empty page", {0, 0}, false, {0, 90, 612, 612}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PdfPagePlacement placement = pdfPagePlacement(letter, c.page);
        EXPECT_EQ(placement.turned, c.turned);
        EXPECT_NEAR(placement.target.x(), c.target.x(), 1e-6);
        EXPECT_NEAR(placement.target.y(), c.target.y(), 1e-6);
        EXPECT_NEAR(placement.target.width(), c.target.width(), 1e-6);
        EXPECT_NEAR(placement.target.height(), c.target.height(), 1e-6);
    }
}

// A portrait and a landscape page printed to a PDF printer come out as two portrait pages with
// something on each.
TEST(PdfPrintingTest, EveryPageOfTheDocumentReachesThePrinter)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("statement.pdf"));
    {
        QPdfWriter writer(source);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 2000, 2000), Qt::black);
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.newPage();
        painter.fillRect(QRect(0, 0, 2000, 2000), Qt::black);
    }
    QPdfDocument document;
    ASSERT_EQ(document.load(source), QPdfDocument::Error::None);
    ASSERT_EQ(document.pageCount(), 2);

    const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printPdfPages(printer, document);
    }
    QPdfDocument result;
    ASSERT_EQ(result.load(printed), QPdfDocument::Error::None);
    ASSERT_EQ(result.pageCount(), 2);
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        const QSizeF size = result.pagePointSize(page);
        EXPECT_LT(size.width(), size.height());
        const QImage image = result.render(page, QSize(61, 79));
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(dark, 100);
    }
}

TEST_F(AttachmentActionsTest, OpeningHandsAPrivateCopyToTheDesktop)
{
    const qint64 txn = attach(QStringLiteral("receipt.txt"), "paid");
    openAttachment(*store, txn, AttachmentOwner::transaction);
    ASSERT_EQ(desktop.urls.size(), 1);
    const QString copy = desktop.urls.constFirst().toLocalFile();
    EXPECT_TRUE(copy.endsWith(QStringLiteral("/receipt.txt")));
    EXPECT_NE(copy, path(QStringLiteral("receipt.txt")));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("paid"));
}

TEST_F(AttachmentActionsTest, FilesThatAreNotPicturesArePrintedFromTheirOwnProgram)
{
    for (const QString& name : {QStringLiteral("statement.PDF"), QStringLiteral("notes.txt")}) {
        desktop.urls.clear();
        store->setStatusMessage(QString());
        const qint64 txn = attach(name, "%PDF-1.4 not really");
        printAttachment(*store, txn, AttachmentOwner::transaction);
        EXPECT_EQ(desktop.urls.size(), 1) << name.toStdString();
        EXPECT_EQ(store->statusMessage(), QStringLiteral("Opened in its own app. Use Print there."));
    }
}

} // namespace

#include "AttachmentActionsTest.moc"
