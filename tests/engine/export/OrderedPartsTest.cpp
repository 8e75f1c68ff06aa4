#include "export/OrderedParts.h"

#include "core/UserError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace vesmor;

namespace {

// Part `part` of a made-up text: `pieces` pieces of `pieceSize` bytes that tell part and piece.
std::string pieceOf(int part, int piece, int pieceSize)
{
    std::string text = std::to_string(part) + ':' + std::to_string(piece) + ';';
    text.resize(size_t(pieceSize), char('a' + (part + piece) % 26));
    return text;
}

struct Shape {
    int parts;
    int workers;
    std::vector<int> piecesOfPart; // cycled over the parts
    int pieceSize;
    qsizetype waitingLimit;
};

TEST(OrderedParts, PiecesArriveInThePartsOrderWithinTheWaitingLimit)
{
    const Shape shapes[] = {
        {1, 4, {3}, 10, 1000},
        {7, 1, {2, 0, 5}, 100, 1000},
        // Every part bigger than the limit, so that workers ahead wait for room.
        {40, 4, {1, 30, 0, 12}, 1000, 4000},
        // More workers than parts; a part of nothing at the end.
        {3, 8, {4, 4, 0}, 50, 1 << 20},
    };
    for (const Shape& shape : shapes) {
        const auto piecesOf
            = [&](int part) { return shape.piecesOfPart[size_t(part) % shape.piecesOfPart.size()]; };
        std::string expected;
        for (int part = 0; part < shape.parts; ++part) {
            for (int piece = 0; piece < piecesOf(part); ++piece)
                expected += pieceOf(part, piece, shape.pieceSize);
        }

        // Bytes the workers' sinks have taken and `put` not yet: what waits in memory.
        std::atomic<qsizetype> made {0};
        qsizetype mostWaiting = 0;
        std::string written;
        writePartsInOrder(
            shape.parts, shape.workers,
            [&] {
                return PartWriter([&](int part, const PieceSink& hand) {
                    for (int piece = 0; piece < piecesOf(part); ++piece) {
                        const std::string text = pieceOf(part, piece, shape.pieceSize);
                        hand(text.data(), qsizetype(text.size()));
                        made += qsizetype(text.size());
                    }
                });
            },
            [&](const char* data, qsizetype size) {
                mostWaiting = std::max(mostWaiting, made.load());
                made -= size;
                written.append(data, size_t(size));
            },
            shape.waitingLimit);
        EXPECT_EQ(written, expected) << shape.parts << " parts";
        EXPECT_LE(mostWaiting, shape.waitingLimit + qsizetype(shape.workers + 1) * shape.pieceSize)
            << shape.parts << " parts";
    }
}

TEST(OrderedParts, EachWorkerStartsOnceOnItsOwnThread)
{
    std::mutex lock;
    std::vector<std::thread::id> starts;
    std::vector<std::thread::id> uses;
    writePartsInOrder(
        20, 3,
        [&] {
            const std::lock_guard guard(lock);
            starts.push_back(std::this_thread::get_id());
            return PartWriter([&, started = std::this_thread::get_id()](int, const PieceSink& hand) {
                const std::lock_guard guard(lock);
                uses.push_back(started == std::this_thread::get_id() ? started : std::thread::id());
                hand("x", 1);
            });
        },
        [](const char*, qsizetype) {});
    EXPECT_EQ(starts.size(), 3u);
    EXPECT_EQ(std::count(starts.begin(), starts.end(), std::this_thread::get_id()), 0);
    EXPECT_EQ(uses.size(), 20u);
    EXPECT_EQ(std::count(uses.begin(), uses.end(), std::thread::id()), 0);
}

// A failure anywhere ends every worker and comes out of the call: from the start of a worker
// (a file that cannot be opened), from a part (a statement that fails), from `put` (a full disk).
TEST(OrderedParts, TheFirstFailureStopsEveryWorkerAndIsThrown)
{
    enum class Where { start, part, put };
    for (const Where where : {Where::start, Where::part, Where::put}) {
        std::atomic<int> startsLeft {where == Where::start ? 1 : 1000};
        qsizetype written = 0;
        try {
            writePartsInOrder(
                50, 4,
                [&] {
                    if (--startsLeft == 0)
                        throw UserError(QStringLiteral("cannot open"));
                    return PartWriter([&](int part, const PieceSink& hand) {
                        for (int piece = 0; piece < 100; ++piece) {
                            if (where == Where::part && part == 30 && piece == 50)
                                throw UserError(QStringLiteral("part failed"));
                            hand("0123456789", 10);
                        }
                    });
                },
                [&](const char*, qsizetype size) {
                    if (where == Where::put && written >= 2000)
                        throw UserError(QStringLiteral("disk full"));
                    written += size;
                },
                500);
            ADD_FAILURE() << "nothing thrown";
        } catch (const UserError& error) {
            const QString expected[] = {"cannot open", "part failed", "disk full"};
            EXPECT_EQ(error.message(), expected[int(where)]);
        }
        // Nothing of the parts after the failing one was handed on.
        if (where == Where::part) {
            EXPECT_LE(written, 30 * 1000 + 500);
        }
    }
}

} // namespace
