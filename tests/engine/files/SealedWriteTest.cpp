#include "core/UserError.h"
#include "files/AtomicFile.h"
#include "files/DocCrypto.h"
#include "files/DocumentFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace vesmor;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// An image of several sealing pieces whose length is no multiple of a piece, with every byte
// position telling itself apart.
QByteArray imageOfPages(int pages)
{
    QByteArray image(pages * 512, Qt::Uninitialized);
    for (qsizetype i = 0; i < image.size(); ++i)
        image[i] = char((i * 131 + i / 4096) & 0xff);
    return image;
}

} // namespace

TEST(SealedWrite, AFileSealedPieceByPieceOpensToTheSameImage)
{
    QTemporaryDir dir;
    const QString image = dir.filePath(u"work.sqlite"_s);
    const QString target = dir.filePath(u"Locked.vsm"_s);
    const QByteArray plain = imageOfPages(5000); // 2.4 MiB: two whole pieces and a part
    writeAll(image, plain);
    const DocCrypto record = DocCrypto::withIterations(u"pässword"_s, DocCrypto::minIterations);

    DocumentFiles::writeSealed(target, record, image);

    const QByteArray container = readAll(target);
    EXPECT_EQ(container.size(), plain.size() + 56);
    const DocCrypto::Opened opened = DocCrypto::decrypt(container, u"pässword"_s);
    EXPECT_TRUE(opened.plain == plain);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(SealedWrite, AFailureHalfwayLeavesTheTargetAsItWasAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"Locked.vsm"_s);
    writeAll(target, "the file as it was");

    const auto failHalfway = [](const AtomicFile::Sink& put) {
        put("first piece", 11);
        throw UserError(u"No space left on device"_s);
    };
    EXPECT_THROW(AtomicFile::write(target, failHalfway), UserError);

    EXPECT_EQ(readAll(target), "the file as it was");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {u"Locked.vsm"_s});
}

TEST(SealedWrite, ASweepForLeftoversWhileAFileIsWrittenLeavesItsTemporaryFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"Locked.vsm"_s);
    writeAll(target, "the file as it was");
    const auto temporaries = [&] {
        return QDir(dir.path()).entryList({u".Locked.vsm.*.tmp"_s}, QDir::Files | QDir::Hidden);
    };

    const auto sweepHalfway = [&](const AtomicFile::Sink& put) {
        put("first piece, ", 13);
        // As the open of another file of this folder would, on another thread or in another program.
        AtomicFile::removeTemporaries(dir.path(), u"Locked\\.vsm"_s);
        EXPECT_EQ(temporaries().size(), 1);
        put("second piece", 12);
    };
    AtomicFile::write(target, sweepHalfway);

    EXPECT_EQ(readAll(target), "first piece, second piece");
    EXPECT_TRUE(temporaries().isEmpty());
}
