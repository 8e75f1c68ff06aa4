#pragma once

#include <QString>

#include <functional>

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
    // The clone of the database file `file` (Database::fileForCopies), made on the calling thread:
    // for work the user waits for beside the window, so that the window does not copy a book of
    // hundreds of megabytes itself. A reader's read lock keeps the window's commits out while it
    // copies through its own open file, so that the clone is the file as one commit left it.
    // Throws UserError.
    explicit FileClone(const QString& file);
    ~FileClone();
    FileClone(const FileClone&) = delete;
    FileClone& operator=(const FileClone&) = delete;

    // The clone, or empty.
    const QString& path() const { return path_; }

private:
    // Writes the clone, with `write`, into a new work folder that goes with it when writing fails.
    void make(const std::function<void(const QString& path)>& write);

    QString path_;
};

} // namespace vesmor
