#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

namespace vesmor {

// The preferences of one file, held in memory and written beside the caller. A write flushes
// the disk, which on a busy or encrypted home folder takes a good part of a second; the window
// changes a preference on nearly every click, so its thread must never wait for that. Reads are
// answered from memory at once; changes are gathered for a moment and written by a thread of
// their own, merged with what other processes wrote meanwhile, as the settings file always did.
class SettingsFile {
public:
    // An empty path is the user's own preferences file.
    SettingsFile(QSettings::Format format, const QString& path);
    // Writes whatever is still pending before it goes.
    ~SettingsFile();

    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    QString fileName() const;

    // The stored value, or an invalid QVariant when the key is missing.
    QVariant value(const QString& key) const;

    // Takes effect for readers at once; the file follows shortly, and only when the stored
    // value really changes.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // Writes every pending change now and returns when it is on disk.
    void flush();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace vesmor
