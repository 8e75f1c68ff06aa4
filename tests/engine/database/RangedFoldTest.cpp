#include "database/RangedFold.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using vesmor::Database;
using vesmor::DbValue;

namespace {

// Rows with ids spread far enough apart to be read in ranges, holding every kind of value.
class RangedFold : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        db = std::make_unique<Database>(folder.filePath(QStringLiteral("rows.sqlite")));
        db->exec(QStringLiteral("CREATE TABLE items (id INTEGER PRIMARY KEY, n, t TEXT);"));
        Database::Transaction transaction(*db);
        for (qint64 id = 5; id < 400000; id += 997) {
            const DbValue n = id % 5 == 0 ? DbValue()
                : id % 3 == 0             ? DbValue(double(id) + 0.5)
                                          : DbValue(-id);
            db->run(QStringLiteral("INSERT INTO items VALUES (?, ?, ?)"),
                {id, n, id % 7 == 0 ? DbValue(QString()) : DbValue(QStringLiteral("text ü %1").arg(id))});
        }
        transaction.commit();
    }

    // Every row as "id|n|t|n as text", in the order the fold hands them out.
    std::vector<std::string> readInRanges()
    {
        std::vector<std::string> rows;
        vesmor::foldRowsInRanges(*db, "items",
            QStringLiteral(
                "SELECT COUNT(vesmor_fold(id, n, t, n)) FROM items WHERE id % 2 = 1 AND id BETWEEN ? AND ?"),
            {}, 4, [&rows](const auto& row) {
                rows.push_back(std::to_string(row.int64(0)) + '|' + std::to_string(row.int64(1)) + '|'
                    + row.text(2).toByteArray().toStdString() + '|'
                    + row.text(3).toByteArray().toStdString());
            });
        return rows;
    }

    QTemporaryDir folder;
    std::unique_ptr<Database> db;
};

TEST_F(RangedFold, RangesGiveTheRowsOfOnePassInItsOrder)
{
    const std::vector<std::string> ranged = readInRanges();
    std::vector<std::string> onePass;
    {
        // Inside a transaction no other connection may read: the same statement runs in one pass.
        Database::Transaction transaction(*db);
        onePass = readInRanges();
    }
    ASSERT_EQ(onePass.size(), size_t(201));
    EXPECT_EQ(ranged, onePass);
    EXPECT_EQ(ranged.at(0), "5|0|text ü 5|");
    EXPECT_EQ(ranged.at(1), "1999|-1999|text ü 1999|-1999");
    EXPECT_EQ(ranged.at(2), "3993|3993|text ü 3993|3993.5");
}

TEST_F(RangedFold, AScanInsideATransactionSeesItsOwnChanges)
{
    Database::Transaction transaction(*db);
    db->exec(QStringLiteral("DELETE FROM items WHERE id > 5;"));
    EXPECT_EQ(readInRanges(), std::vector<std::string> {"5|0|text ü 5|"});
}

TEST_F(RangedFold, AFailureOfTheVisitComesOutAndStopsTheReaders)
{
    int seen = 0;
    EXPECT_THROW(
        vesmor::foldRowsInRanges(*db, "items",
            QStringLiteral("SELECT COUNT(vesmor_fold(id)) FROM items WHERE id BETWEEN ? AND ?"), {}, 1,
            [&seen](const auto&) {
                if (++seen == 150)
                    throw std::runtime_error("stop");
            }),
        std::runtime_error);
    EXPECT_EQ(seen, 150);
    // The readers are gone: the file can be written again at once.
    EXPECT_NO_THROW(db->exec(QStringLiteral("DELETE FROM items;")));
}

TEST_F(RangedFold, AFailingStatementThrowsTheDatabaseError)
{
    EXPECT_THROW(vesmor::foldRowsInRanges(*db, "items",
                     QStringLiteral("SELECT COUNT(vesmor_fold(nothing)) FROM items WHERE id BETWEEN ? AND ?"),
                     {}, 1, [](const auto&) {}),
        Database::Error);
}

// Ranges of a text column, cut at bounds that fall between, on and past the stored texts: every
// row of one pass with the first and the last bound, once, in its order.
TEST_F(RangedFold, SpansOfAColumnGiveTheRowsOfOnePassInItsOrder)
{
    db->exec(QStringLiteral("CREATE INDEX items_t ON items(t);"));
    const auto readSpans = [this](const QList<DbValue>& bounds) {
        std::vector<std::string> rows;
        vesmor::foldRowsInSpans(*db, "items",
            QStringLiteral("SELECT COUNT(vesmor_fold(id, t)) FROM items WHERE t >= ? AND t < ?"), {}, bounds,
            2, [&rows](const auto& row) {
                rows.push_back(std::to_string(row.int64(0)) + '|' + row.text(1).toByteArray().toStdString());
            });
        return rows;
    };
    const QList<DbValue> bounds {QStringLiteral("text ü 1"), QStringLiteral("text ü 1999"),
        QStringLiteral("text ü 2"), QStringLiteral("text ü 3"), QStringLiteral("text ü 5"),
        QStringLiteral("text ü 9") + QChar(1)};
    const std::vector<std::string> spans = readSpans(bounds);
    std::vector<std::string> onePass;
    {
        Database::Transaction transaction(*db);
        onePass = readSpans(bounds);
    }
    EXPECT_EQ(spans, onePass);
    EXPECT_EQ(spans, readSpans({bounds.first(), bounds.last()}));
    EXPECT_FALSE(spans.empty());
    EXPECT_TRUE(std::find(spans.begin(), spans.end(), "1999|text ü 1999") != spans.end());
}

} // namespace
