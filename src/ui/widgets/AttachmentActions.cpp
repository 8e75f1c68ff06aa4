/*
 * Opens or prints an attachment by way of a temporary copy of it. Printing first tries to read the
 * copy as a picture and draws it through the print dialog; a PDF or an unreadable picture goes to
 * the desktop's program instead. When no copy can be made, both actions end without doing
 * anything.
 */
#include "widgets/AttachmentActions.h"

#include "store/AppStore.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include <algorithm>

namespace vesmor {

namespace {
// In points, so 36 is half an inch.
constexpr double margin = 36;

void openInOwnProgram(AppStore& store, const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    store.setStatusMessage(QStringLiteral("Opened in its own app. Use Print there."));
}

void printPicture(const QImage& picture, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The full sheet is measured because attachmentPrintScale() takes the margins off itself.
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Point).size();
    const double scale = attachmentPrintScale(paper, picture.size());
    // Points are 1/72 inch, so at 600 dpi one point is about 8.33 device pixels.
    const double devicePerPoint = printer.resolution() / 72.0;
    QPainter painter(&printer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRectF(0, 0, picture.width() * scale * devicePerPoint, picture.height() * scale * devicePerPoint),
        picture);
}
} // namespace

double attachmentPrintScale(const QSizeF& paper, const QSizeF& picture)
{
    const double width = std::max(picture.width(), 1.0);
    const double height = std::max(picture.height(), 1.0);
    // One picture pixel counts as one point. On 612 x 792 paper a 1080 x 720 picture gives
    // 540/1080 = 0.5 and 720/720 = 1, so it prints at 0.5.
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
    // PDF documents would need a PDF renderer; their own program prints them well.
    if (QFileInfo(*copy).suffix().toLower() != QLatin1String("pdf")) {
        QImageReader reader(*copy);
        // Applies the orientation stored in the file, so a photo taken sideways prints upright.
        reader.setAutoTransform(true);
        const QImage picture = reader.read();
        if (!picture.isNull()) {
            printPicture(picture, parent);
            return;
        }
    }
    openInOwnProgram(store, *copy);
}

} // namespace vesmor
