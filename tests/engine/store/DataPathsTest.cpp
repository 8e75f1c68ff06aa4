/*
 * Checks the file name and folder of the default data path.
 */
#include "store/DataPaths.h"

#include <QFileInfo>

#include <gtest/gtest.h>

TEST(DataPaths, DefaultDataFileLivesInTheApplicationDataFolder)
{
    const QString path = vesmor::DataPaths::defaultDataFile();
    EXPECT_TRUE(path.endsWith("/orvandel.sqlite"));
    // The folder must exist by now; the file itself need not.
    EXPECT_TRUE(QFileInfo(QFileInfo(path).path()).isDir());
}
