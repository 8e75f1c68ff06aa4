#include "document/Leftovers.h"

#include "document/Attachments.h"
#include "document/Backups.h"
#include "files/AtomicFile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vesmor {

void removeLeftovers(const QString& document)
{
    removeLeftoversBeside(document);
    AtomicFile::removeTemporaries(backupsFolder(), QStringLiteral(".+\\.vsmb"));
    removeAttachmentCopies();
}

void removeLeftoversBeside(const QString& document)
{
    if (document.isEmpty())
        return;
    const QFileInfo info(document);
    // A plain data file may have any name, so only its own is known; a protected one always ends
    // in one of ours. Backups are left to the sweep of their own folder, where the day's backup
    // may be being copied as a file is opened (by SQLite, which holds no lock a sweep could see).
    AtomicFile::removeTemporaries(info.absolutePath(),
        QRegularExpression::escape(info.fileName()) + QStringLiteral("|.+\\.(?i:vsm|qzrt)"));
}

} // namespace vesmor
