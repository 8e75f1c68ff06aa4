#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace vesmor::fuzz {

// The fuzzer's input as bytes (a copy: Qt may keep what it is given).
inline QByteArray input(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A private folder for the files one fuzz target writes, made once per process.
QString scratchFolder();

// Writes `bytes` to `name` in the scratch folder and returns its path.
QString scratchFile(const QString& name, const QByteArray& bytes);

} // namespace vesmor::fuzz
