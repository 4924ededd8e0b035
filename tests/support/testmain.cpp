// Test main for every test executable: an offscreen QApplication, then GoogleTest.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // gtest_discover_tests runs the binary without the test environment, so the
    // platform must be chosen here, before the application object exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("TarnwickTest"));
    QApplication::setApplicationName(QStringLiteral("PelmoraTest"));
    return RUN_ALL_TESTS();
}
