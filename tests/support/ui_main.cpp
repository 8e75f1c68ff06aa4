/*
 * Runs the widget tests, offscreen unless QT_QPA_PLATFORM is already set; Qt reads that variable
 * when QApplication is constructed.
 */
#include "support/TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    vesmor::test::isolateUserFolders();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Vesmor");
    QApplication::setApplicationName("Vesmor");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
