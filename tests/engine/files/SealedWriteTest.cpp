#include "core/UserError.h"
#include "files/AtomicFile.h"
#include "files/ContainerHold.h"
#include "files/DocCrypto.h"
#include "files/DocumentFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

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

// Two sessions of one protected file sealing at the same moment: the look whether the file
// changed elsewhere and the rename are one step, so exactly one of them is told "Saved" and the
// other is refused, in every round, and the file holds the one that was told.
TEST(SealedWrite, OfTwoSessionsSealingAtOnceExactlyOneReplacesTheFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"Shared.vsm"_s);
    const DocCrypto record = DocCrypto::withIterations(u"pässword"_s, DocCrypto::minIterations);
    const QString images[2] = {dir.filePath(u"first.sqlite"_s), dir.filePath(u"second.sqlite"_s)};
    writeAll(images[0], imageOfPages(40));
    writeAll(images[1], imageOfPages(41));
    DocumentFiles::writeSealed(target, record, images[0]);
    ContainerHold holds[2];

    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Both read the file as it is now, as two sessions that opened it.
        const QByteArray current = ContainerHold::sealOfFile(target);
        holds[0].take(target, current);
        holds[1].take(target, current);
        std::barrier start(2);
        std::atomic<int> saved = 0;
        std::atomic<int> refused = 0;
        const auto session = [&](int which) {
            start.arrive_and_wait();
            try {
                DocumentFiles::writeSealed(target, record, images[which], QString(), &holds[which]);
                ++saved;
            } catch (const ContainerHold::ChangedElsewhere&) {
                ++refused;
            }
        };
        std::thread first(session, 0);
        std::thread second(session, 1);
        first.join();
        second.join();
        ASSERT_EQ(saved, 1);
        ASSERT_EQ(refused, 1);
    }
}
