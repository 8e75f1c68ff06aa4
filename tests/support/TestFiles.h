#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace vesmor::test {

// The whole file, or nothing when it cannot be read.
QByteArray readAll(const QString& path);
// Writes (replaces) a file; fails the current test when that is impossible.
void writeFile(const QString& path, const QByteArray& bytes);
// A file of the tests' sample data (tests/data), by its path below that folder.
QString dataPath(const QString& relative);
// A bank's CSV export of `lines` transactions (date, description, amount): with a few hundred
// thousand, long enough to read that it can be watched and stopped halfway.
QByteArray bankCsv(int lines);
// Texts as std::string, so that failed comparisons print readably.
std::vector<std::string> texts(const QStringList& list);

} // namespace vesmor::test
