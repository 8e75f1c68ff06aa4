#pragma once

#include <QString>

#include <optional>

namespace vesmor {

class AppStore;

// One attached file per transaction and per scheduled series, kept inside the data file.
enum class AttachmentOwner { transaction, schedule };

struct AttachmentInfo {
    QString name;
    qint64 size = 0;
    bool operator==(const AttachmentInfo&) const = default;
};

constexpr qint64 kAttachmentSizeLimit = 25 * 1024 * 1024;

std::optional<AttachmentInfo> attachmentInfo(AppStore& store, qint64 id, AttachmentOwner owner);
// Asks for a file to attach; refuses one above the size limit with a message.
std::optional<QString> chooseAttachmentFile(AppStore& store);
// Stores the file's bytes for the owner, replacing an earlier attachment; reloads.
bool attachFile(AppStore& store, const QString& path, qint64 id, AttachmentOwner owner);
void removeAttachment(AppStore& store, qint64 id, AttachmentOwner owner);
void confirmRemoveAttachment(AppStore& store, qint64 id, AttachmentOwner owner);
// A private copy for handing the file to another program (to open or print it); nothing when
// there is no attachment or the copy could not be written (the reason is the error message).
// The first copy of a run clears away the copies of earlier runs.
std::optional<QString> attachmentTempCopy(AppStore& store, qint64 id, AttachmentOwner owner);
// The folder, readable by this user only, below which those copies are written.
QString attachmentTempFolder();
// Removes every copy handed out so far, with its folder: they hold an attachment's bytes in
// plain text, also those of a protected file. Run at quit and, for a run that ended without
// quitting, at the next start.
void removeAttachmentCopies();
// Asks where, then writes a copy of the attachment there.
void saveAttachmentCopy(AppStore& store, qint64 id, AttachmentOwner owner);

} // namespace vesmor
