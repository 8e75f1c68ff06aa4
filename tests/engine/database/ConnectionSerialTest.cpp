#include "database/ConnectionSerial.h"

#include "database/Database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vesmor;

namespace {

// A connection opened after another closed often lands at the same address: what was kept for
// the old one must not be taken for the new one.
TEST(ConnectionSerial, TellsEveryConnectionApartAndEndsWithIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("Books.vsm"));
    QList<quint64> seen;
    for (int round = 0; round < 3; ++round) {
        auto db = std::make_unique<Database>(file);
        const quint64 serial = connectionSerial(*db);
        EXPECT_NE(serial, 0u);
        EXPECT_EQ(connectionSerial(*db), serial);
        EXPECT_FALSE(seen.contains(serial));
        seen << serial;
        Database other(file);
        EXPECT_NE(connectionSerial(other), serial);
        db->close();
        EXPECT_EQ(connectionSerial(*db), 0u);
    }
}

} // namespace
