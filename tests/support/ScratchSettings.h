#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vesmor::test {

// Points the program's preferences at an empty file of its own for the lifetime of the
// object, so a test starts from the defaults and leaves nothing behind for the next one.
class ScratchSettings {
public:
    ScratchSettings();
    ~ScratchSettings();
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;

    QString path() const { return path_; }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString path_;
};

} // namespace vesmor::test
