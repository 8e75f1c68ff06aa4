/*
 * Reads, writes and makes up files for tests. An unreadable file comes back as empty bytes, so a
 * reader cannot tell it from an empty one.
 */
#include "support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace vesmor::test {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A fatal assertion leaves only this function; the caller runs on unless it checks for the
    // failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString dataPath(const QString& relative)
{
    return QStringLiteral(VESMOR_TEST_DATA "/") + relative;
}

QByteArray bankCsv(int lines)
{
    QByteArray text = "Date,Description,Amount\n";
    text.reserve(qsizetype(lines) * 40);
    for (int i = 0; i < lines; ++i) {
        text += QByteArray::number(1 + i % 12).rightJustified(2, '0') + '/'
            + QByteArray::number(1 + i % 28).rightJustified(2, '0') + "/2024,CARD PURCHASE SHOP "
            + QByteArray::number(i % 500) + ",-" + QByteArray::number(1 + i % 900) + ".25\n";
    }
    return text;
}

std::vector<std::string> texts(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& text : list)
        result.push_back(text.toStdString());
    return result;
}

} // namespace vesmor::test
