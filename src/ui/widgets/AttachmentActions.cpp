#include "widgets/AttachmentActions.h"

#include "store/AppStore.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include <algorithm>

namespace vesmor {

namespace {
constexpr double margin = 36;

void openInOwnProgram(AppStore& store, const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    store.setStatusMessage(QStringLiteral("Opened in its own app. Use Print there."));
}

// The resolution PDF pages are drawn at for printing: sharp on paper without holding a
// printer-resolution picture of a whole page (hundreds of megabytes at 1200 dpi).
constexpr double pdfPrintDotsPerInch = 300;

void printPicture(const QImage& picture, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Point).size();
    const double scale = attachmentPrintScale(paper, picture.size());
    const double devicePerPoint = printer.resolution() / 72.0;
    QPainter painter(&printer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRectF(0, 0, picture.width() * scale * devicePerPoint, picture.height() * scale * devicePerPoint),
        picture);
}
// The PDF document through the print dialog; false when the file does not read as one.
bool printPdf(const QString& path, QWidget* parent)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, document.pageCount());
    if (dialog.exec() == QDialog::Accepted)
        printPdfPages(printer, document);
    return true;
}
} // namespace

PdfPagePlacement pdfPagePlacement(const QSizeF& paper, const QSizeF& page)
{
    PdfPagePlacement placement;
    const bool pageWide = page.width() > page.height();
    const bool paperWide = paper.width() > paper.height();
    placement.turned = pageWide != paperWide;
    const QSizeF upright = placement.turned ? page.transposed() : page;
    const double width = std::max(upright.width(), 1.0);
    const double height = std::max(upright.height(), 1.0);
    const double scale = std::min(paper.width() / width, paper.height() / height);
    const QSizeF fitted(width * scale, height * scale);
    placement.target = QRectF(
        QPointF((paper.width() - fitted.width()) / 2, (paper.height() - fitted.height()) / 2), fitted);
    return placement;
}

void printPdfPages(QPrinter& printer, QPdfDocument& document)
{
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), document.pageCount()) - 1
                                          : document.pageCount() - 1;
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer.newPage();
        const QSizeF points = document.pagePointSize(page);
        const PdfPagePlacement placement = pdfPagePlacement(paper.size(), points);
        const QSize pixels = (points * (pdfPrintDotsPerInch / 72)).toSize();
        const QImage image = document.render(page, pixels);
        painter.save();
        if (placement.turned) {
            // Turned a quarter clockwise: the page's top edge runs down the paper's right side.
            painter.translate(placement.target.right(), placement.target.top());
            painter.rotate(90);
            painter.drawImage(QRectF(0, 0, placement.target.height(), placement.target.width()), image);
        } else {
            painter.drawImage(placement.target, image);
        }
        painter.restore();
    }
}

double attachmentPrintScale(const QSizeF& paper, const QSizeF& picture)
{
    const double width = std::max(picture.width(), 1.0);
    const double height = std::max(picture.height(), 1.0);
    return std::min({(paper.width() - 2 * margin) / width, (paper.height() - 2 * margin) / height, 1.0});
}

void openAttachment(AppStore& store, qint64 id, AttachmentOwner owner)
{
    if (const auto copy = attachmentTempCopy(store, id, owner))
        QDesktopServices::openUrl(QUrl::fromLocalFile(*copy));
}

void printAttachment(AppStore& store, qint64 id, AttachmentOwner owner, QWidget* parent)
{
    const auto copy = attachmentTempCopy(store, id, owner);
    if (!copy)
        return;
    if (QFileInfo(*copy).suffix().toLower() == QLatin1String("pdf") && printPdf(*copy, parent))
        return;
    QImageReader reader(*copy);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (!picture.isNull()) {
        printPicture(picture, parent);
        return;
    }
    openInOwnProgram(store, *copy);
}

} // namespace vesmor
