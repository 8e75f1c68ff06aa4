/*
 * Puts a buffering layer between SQLite and the system's file layer. copyOpen() decides per file
 * whether it gets a buffer: a main database opened read-only is read ahead, another main database
 * collects its writes, and the rest pass through. Calls that depend on the file's content or
 * length go through flush() first, so the real file is up to date when they reach it. A write that
 * fails in flush() is also noted per thread, for takeDeferredFailure() to hand out after the copy.
 */
#include "database/CopyVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace vesmor::CopyVfs {

namespace {

// Large enough that the system calls stop mattering; small enough that the system layer writes a
// piece in one call (it splits no write, and takes at most just under 128 KiB at a time).
constexpr int kPiece = 64 * 1024;

// The system's own layer, which does the real work.
sqlite3_vfs* systemVfs()
{
    // Looked up once. This layer is registered without becoming the default, so the lookup gives
    // the system's layer and not this one.
    static sqlite3_vfs* const vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

// What this layer keeps of an open file. The system layer's own record lies right behind it, in the
// same allocation (see szOsFile).
struct CopyFile {
    sqlite3_file base; // first: SQLite sees this
    sqlite3_file* real;
    // A read-only database is read ahead; a database being written collects contiguous writes.
    // Journals and temporary files pass straight through (no buffer).
    bool readAhead;
    // Null means pass through: the file is not a main database, its size could not be read, or
    // there was no memory. Owned here and freed in copyClose().
    char* buffer;
    sqlite3_int64 bufferStart;
    int bufferLength; // bytes read ahead, or bytes waiting to be written
    // Taken once at opening and only for a file read ahead, so it holds only while the source
    // keeps its length.
    sqlite3_int64 sourceSize;
};

// Rounded up to a multiple of 16, so that the system's record behind it is aligned: 56 bytes would
// give 64, and 64 stays 64.
constexpr int realOffset = int((sizeof(CopyFile) + 15) & ~size_t(15));

CopyFile* copyFile(sqlite3_file* file)
{
    return reinterpret_cast<CopyFile*>(file);
}

const sqlite3_io_methods& realMethods(const CopyFile* file)
{
    return *file->real->pMethods;
}

// One per thread, so copies on different threads do not see each other's failures. It keeps the
// first failure until it is taken.
thread_local int deferredFailure = SQLITE_OK;

// Writes what waits in the buffer.
int flush(CopyFile* file)
{
    // Bytes read ahead came from the file, so there is nothing to write back.
    if (file->readAhead || file->bufferLength == 0)
        return SQLITE_OK;
    const int rc = realMethods(file).xWrite(file->real, file->buffer, file->bufferLength, file->bufferStart);
    // Emptied even when the write failed: the bytes are dropped and not tried again, which is why
    // the failure must be remembered.
    file->bufferLength = 0;
    if (rc != SQLITE_OK && deferredFailure == SQLITE_OK)
        deferredFailure = rc;
    return rc;
}

// The waiting bytes go out while the real file is still open. Closing and freeing happen even if
// that fails, and the flush's failure is returned before the close's.
int copyClose(sqlite3_file* handle)
{
    CopyFile* file = copyFile(handle);
    const int flushed = flush(file);
    const int closed = realMethods(file).xClose(file->real);
    sqlite3_free(file->buffer);
    file->buffer = nullptr;
    return flushed != SQLITE_OK ? flushed : closed;
}

int readAhead(CopyFile* file, void* into, int amount, sqlite3_int64 offset)
{
    // The whole range must be in the buffer. With 65536 bytes held from 0, a read of 4096 at 61440
    // is served from memory, and the next one, at 65536, fetches a new piece.
    const bool held = offset >= file->bufferStart
        && offset + amount <= file->bufferStart + file->bufferLength;
    if (!held) {
        // Near the end of the file, or a larger read than a piece, SQLite's own answer stands.
        const sqlite3_int64 piece = std::min<sqlite3_int64>(kPiece, file->sourceSize - offset);
        // For a source of 100000 bytes, a read of 4096 at 98304 has only 1696 left, so it goes to
        // the system's layer, which reports the short read itself.
        if (piece < amount)
            return realMethods(file).xRead(file->real, into, amount, offset);
        // Forgotten before the read, since a failed one may have overwritten part of the buffer
        // and the old range must not count as held.
        file->bufferLength = 0;
        const int rc = realMethods(file).xRead(file->real, file->buffer, int(piece), offset);
        // Asks again for just the bytes wanted: the larger read may have failed on bytes SQLite
        // did not ask for, and otherwise SQLite gets the error of its own request.
        if (rc != SQLITE_OK)
            return realMethods(file).xRead(file->real, into, amount, offset);
        file->bufferStart = offset;
        file->bufferLength = int(piece);
    }
    std::memcpy(into, file->buffer + (offset - file->bufferStart), size_t(amount));
    return SQLITE_OK;
}

int copyRead(sqlite3_file* handle, void* into, int amount, sqlite3_int64 offset)
{
    CopyFile* file = copyFile(handle);
    if (file->buffer && file->readAhead)
        return readAhead(file, into, amount, offset);
    // A read may want bytes that still wait in the buffer, so they reach the file first.
    if (const int rc = flush(file); rc != SQLITE_OK)
        return rc;
    return realMethods(file).xRead(file->real, into, amount, offset);
}

int copyWrite(sqlite3_file* handle, const void* data, int amount, sqlite3_int64 offset)
{
    CopyFile* file = copyFile(handle);
    if (!file->buffer || file->readAhead)
        return realMethods(file).xWrite(file->real, data, amount, offset);
    // Only a write that starts where the buffer ends, and still fits, is added. Of contiguous
    // pages of 4096 bytes, 16 fill the piece and the 17th starts a new one.
    const bool follows = file->bufferLength > 0 && offset == file->bufferStart + file->bufferLength
        && file->bufferLength + amount <= kPiece;
    if (!follows) {
        // The failure belongs to earlier bytes, but it is returned for this write, whose data is
        // then not taken.
        if (const int rc = flush(file); rc != SQLITE_OK)
            return rc;
        // Too large to gain from waiting. The flush above has already gone out, so writes keep
        // their order.
        if (amount >= kPiece)
            return realMethods(file).xWrite(file->real, data, amount, offset);
        file->bufferStart = offset;
    }
    std::memcpy(file->buffer + file->bufferLength, data, size_t(amount));
    file->bufferLength += amount;
    return SQLITE_OK;
}

int copyTruncate(sqlite3_file* handle, sqlite3_int64 size)
{
    CopyFile* file = copyFile(handle);
    // Bytes written after the cut could make the file longer again.
    if (const int rc = flush(file); rc != SQLITE_OK)
        return rc;
    return realMethods(file).xTruncate(file->real, size);
}

int copySync(sqlite3_file* handle, int flags)
{
    CopyFile* file = copyFile(handle);
    if (const int rc = flush(file); rc != SQLITE_OK)
        return rc;
    return realMethods(file).xSync(file->real, flags);
}

int copyFileSize(sqlite3_file* handle, sqlite3_int64* size)
{
    CopyFile* file = copyFile(handle);
    // Waiting bytes may lie past the real file's end, and the size would miss them.
    if (const int rc = flush(file); rc != SQLITE_OK)
        return rc;
    return realMethods(file).xFileSize(file->real, size);
}

int copyLock(sqlite3_file* handle, int level)
{
    return realMethods(copyFile(handle)).xLock(copyFile(handle)->real, level);
}

int copyUnlock(sqlite3_file* handle, int level)
{
    CopyFile* file = copyFile(handle);
    // Once the lock is released others may read the file, so the bytes must be in it before.
    if (const int rc = flush(file); rc != SQLITE_OK)
        return rc;
    return realMethods(file).xUnlock(file->real, level);
}

int copyCheckReservedLock(sqlite3_file* handle, int* reserved)
{
    return realMethods(copyFile(handle)).xCheckReservedLock(copyFile(handle)->real, reserved);
}

int copyFileControl(sqlite3_file* handle, int op, void* argument)
{
    CopyFile* file = copyFile(handle);
    if (const int rc = flush(file); rc != SQLITE_OK)
        return rc;
    return realMethods(file).xFileControl(file->real, op, argument);
}

int copySectorSize(sqlite3_file* handle)
{
    return realMethods(copyFile(handle)).xSectorSize(copyFile(handle)->real);
}

int copyDeviceCharacteristics(sqlite3_file* handle)
{
    return realMethods(copyFile(handle)).xDeviceCharacteristics(copyFile(handle)->real);
}

// Version 1: no shared memory and no mapping, so every byte goes through xRead and xWrite.
const sqlite3_io_methods copyMethods = {1, copyClose, copyRead, copyWrite, copyTruncate, copySync, copyFileSize,
    copyLock, copyUnlock, copyCheckReservedLock, copyFileControl, copySectorSize, copyDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int copyOpen(sqlite3_vfs*, const char* name, sqlite3_file* handle, int flags, int* outFlags)
{
    CopyFile* file = copyFile(handle);
    // SQLite calls xClose only on a file whose methods are set, so they stay null until the real
    // file is open.
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(handle) + realOffset);
    file->real->pMethods = nullptr;
    file->buffer = nullptr;
    file->bufferStart = 0;
    file->bufferLength = 0;
    file->sourceSize = 0;
    file->readAhead = (flags & SQLITE_OPEN_READONLY) != 0;
    const int rc = systemVfs()->xOpen(systemVfs(), name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A failed open may still leave a record that needs closing. SQLite will not call
        // copyClose() for it, so it is closed here.
        if (file->real->pMethods)
            file->real->pMethods->xClose(file->real);
        return rc;
    }
    file->base.pMethods = &copyMethods;
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0)
        return SQLITE_OK;
    // Without the size readAhead() could not tell where the source ends, so the file goes without
    // a buffer.
    if (file->readAhead && realMethods(file).xFileSize(file->real, &file->sourceSize) != SQLITE_OK)
        return SQLITE_OK;
    // Without the memory the file simply passes straight through.
    file->buffer = static_cast<char*>(sqlite3_malloc(kPiece));
    return SQLITE_OK;
}

// The rest of the layer is the system's, called with the system's own record, which it needs.
int copyDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return systemVfs()->xDelete(systemVfs(), name, syncDir);
}

int copyAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return systemVfs()->xAccess(systemVfs(), name, flags, result);
}

int copyFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return systemVfs()->xFullPathname(systemVfs(), name, size, out);
}

void* copyDlOpen(sqlite3_vfs*, const char* name)
{
    return systemVfs()->xDlOpen(systemVfs(), name);
}

void copyDlError(sqlite3_vfs*, int size, char* message)
{
    systemVfs()->xDlError(systemVfs(), size, message);
}

void (*copyDlSym(sqlite3_vfs*, void* library, const char* symbol))(void)
{
    return systemVfs()->xDlSym(systemVfs(), library, symbol);
}

void copyDlClose(sqlite3_vfs*, void* library)
{
    systemVfs()->xDlClose(systemVfs(), library);
}

int copyRandomness(sqlite3_vfs*, int size, char* out)
{
    return systemVfs()->xRandomness(systemVfs(), size, out);
}

int copySleep(sqlite3_vfs*, int microseconds)
{
    return systemVfs()->xSleep(systemVfs(), microseconds);
}

int copyCurrentTime(sqlite3_vfs*, double* now)
{
    return systemVfs()->xCurrentTime(systemVfs(), now);
}

int copyGetLastError(sqlite3_vfs*, int size, char* message)
{
    return systemVfs()->xGetLastError ? systemVfs()->xGetLastError(systemVfs(), size, message) : 0;
}

// Exists only in layers of version 2 or later, so the system's layer must be one.
int copyCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return systemVfs()->xCurrentTimeInt64(systemVfs(), now);
}

sqlite3_vfs makeLayer()
{
    sqlite3_vfs layer {};
    layer.iVersion = 2;
    // SQLite allocates this many bytes for each open file: CopyFile, the padding, then the
    // system's record.
    layer.szOsFile = realOffset + systemVfs()->szOsFile;
    layer.mxPathname = systemVfs()->mxPathname;
    layer.zName = "vesmor-copy";
    layer.xOpen = copyOpen;
    layer.xDelete = copyDelete;
    layer.xAccess = copyAccess;
    layer.xFullPathname = copyFullPathname;
    layer.xDlOpen = copyDlOpen;
    layer.xDlError = copyDlError;
    layer.xDlSym = copyDlSym;
    layer.xDlClose = copyDlClose;
    layer.xRandomness = copyRandomness;
    layer.xSleep = copySleep;
    layer.xCurrentTime = copyCurrentTime;
    layer.xGetLastError = copyGetLastError;
    layer.xCurrentTimeInt64 = copyCurrentTimeInt64;
    return layer;
}

sqlite3_vfs* registered()
{
    static sqlite3_vfs layer = makeLayer();
    // SQLite keeps the pointer it is given, so the layer is static too. The static flag makes the
    // registration run once, even when several threads ask at the same time.
    static const bool once = (sqlite3_vfs_register(&layer, 0), true);
    (void)once;
    return &layer;
}

} // namespace

const char* name()
{
    return registered()->zName;
}

int takeDeferredFailure()
{
    // Reading also clears it, so a caller can call once before a copy to discard an older failure
    // and once after it, as Database::compactCopy() does.
    return std::exchange(deferredFailure, SQLITE_OK);
}

} // namespace vesmor::CopyVfs
