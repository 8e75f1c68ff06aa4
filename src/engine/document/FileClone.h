#pragma once

#include <QString>

namespace vesmor {

class Database;

// A byte copy of an open database's file in a work folder of its own, which the kernel makes in a
// fraction of the time a compact copy takes: long work (a compact copy, an export) then reads the
// clone off the window's thread while the window goes on writing its own file, and no reader ever
// holds that file against the window's writes. The clone and its folder go with this object.
class FileClone {
public:
    // Empty when the file does not hold the latest changes (inside a transaction): only the
    // connection sees those, so the work must go through it. Throws UserError.
    explicit FileClone(Database& db);
    ~FileClone();
    FileClone(const FileClone&) = delete;
    FileClone& operator=(const FileClone&) = delete;

    // The clone, or empty.
    const QString& path() const { return path_; }

private:
    QString path_;
};

} // namespace vesmor
