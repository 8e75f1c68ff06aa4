#include "database/RangedFold.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
