/*
 * Runs the tests under a Qt application without widgets, redirecting the user folders before that
 * application exists.
 */
#include "support/TestEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    vesmor::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Vesmor");
    QCoreApplication::setApplicationName("Vesmor");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
