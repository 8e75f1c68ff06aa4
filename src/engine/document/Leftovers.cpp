#include "document/Leftovers.h"

#include "document/Attachments.h"
#include "document/Backups.h"
#include "files/AtomicFile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vesmor {

void removeLeftovers(const QString& document)
{
    if (!document.isEmpty()) {
        const QFileInfo info(document);
        AtomicFile::removeTemporaries(info.absolutePath(), QRegularExpression::escape(info.fileName()));
    }
    AtomicFile::removeTemporaries(backupsFolder(), QStringLiteral(".+\\.vsmb"));
    removeAttachmentCopies();
}

} // namespace vesmor
