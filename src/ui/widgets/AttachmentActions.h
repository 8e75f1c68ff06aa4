#pragma once

#include "document/Attachments.h"

#include <QRectF>
#include <QSizeF>

class QPdfDocument;
class QPrinter;
class QWidget;

namespace vesmor {

class AppStore;

// Hands an attachment to the program the desktop opens its kind of file with.
void openAttachment(AppStore& store, qint64 id, AttachmentOwner owner);

// Prints an attachment through the print dialog: a PDF document page by page, each page scaled to
// fit the paper and turned to match it; a picture scaled to fit the paper within half-inch
// margins and never enlarged. Other files open in their own program, with a status line saying
// to print there.
void printAttachment(AppStore& store, qint64 id, AttachmentOwner owner, QWidget* parent = nullptr);

// Where a PDF page of `page` points goes on paper of `paper` (any unit): turned a quarter when
// the two differ in orientation, scaled to fit and centred. `target` is the page as it lies on
// the paper.
struct PdfPagePlacement {
    bool turned = false;
    QRectF target;
};
PdfPagePlacement pdfPagePlacement(const QSizeF& paper, const QSizeF& page);

// Prints the pages of `document` in the printer's page range (all when it has none).
void printPdfPages(QPrinter& printer, QPdfDocument& document);

// The scale of a picture printed on paper of this size (both in points) within half-inch
// margins: at most 1; a side of a point or less counts as one point.
double attachmentPrintScale(const QSizeF& paper, const QSizeF& picture);

} // namespace vesmor
