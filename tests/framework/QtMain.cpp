// main() of the Qt backend tests: one QApplication (built, like the
// program's, without the command line) and the Qt window system installed.
#include <framework/qt/QtWindowSystem.h>

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    fw::qt::ScopedQtWindowSystem windowSystem;
    return RUN_ALL_TESTS();
}
