#pragma once

#include "document/Attachments.h"

#include <QSizeF>

class QWidget;

namespace vesmor {

class AppStore;

// Hands an attachment to the program the desktop opens its kind of file with.
void openAttachment(AppStore& store, qint64 id, AttachmentOwner owner);

// Prints a picture attachment through the print dialog, scaled to fit the paper within half-inch
// margins and never enlarged. Other files (PDF documents included) open in their own program,
// with a status line saying to print there.
void printAttachment(AppStore& store, qint64 id, AttachmentOwner owner, QWidget* parent = nullptr);

// The scale of a picture printed on paper of this size (both in points) within half-inch
// margins: at most 1; a side of a point or less counts as one point.
double attachmentPrintScale(const QSizeF& paper, const QSizeF& picture);

} // namespace vesmor
