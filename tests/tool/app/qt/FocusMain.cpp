// main() of the focus tests: the process first moves into a private network
// of its own (loopback only), so that nothing a row does by mistake (a field
// accepted that should have been refused) can reach a network; then one
// QApplication for all the tests, then GoogleTest. Where no private network
// can be made, every test is skipped with the reason.
#include "Namespace.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {
constexpr int kSkipped = 77;  // CTest's SKIP_RETURN_CODE for these tests
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // Before Qt starts a thread: the move needs a process of one thread.
    if (const std::string why = netns::EnterPrivateNetwork(); !why.empty()) {
        std::printf("skipped: %s\n", why.c_str());
        return kSkipped;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
