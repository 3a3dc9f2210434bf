// main() of the shared suites under Wine: the cases listed in
// WineDifferences.cpp are filtered out, and each one that this program holds
// is named with its reason, so that nothing is left out silently.
#include "WineDifferences.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// GoogleTest's own pattern match: '*' any text, '?' one character.
bool Matches(const char* pattern, const char* text) {
    if (*pattern == '\0') return *text == '\0';
    if (*pattern == '*') return Matches(pattern + 1, text) || (*text != '\0' && Matches(pattern, text + 1));
    if (*text == '\0') return false;
    return (*pattern == '?' || *pattern == *text) && Matches(pattern + 1, text + 1);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);

    std::string filter = ::testing::GTEST_FLAG(filter);
    std::string excluded;
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(t);
            const std::string name = std::string(suite.name()) + "." + test.name();
            for (const winetest::Difference& difference : winetest::Differences()) {
                if (!Matches(difference.test, name.c_str())) continue;
                std::printf("[ NOT RUN  ] %s under Wine: %s\n", name.c_str(), difference.reason);
                excluded += (excluded.empty() ? "" : ":") + name;
                break;
            }
        }
    }
    if (!excluded.empty()) {
        const bool hasNegative = filter.find('-') != std::string::npos;
        ::testing::GTEST_FLAG(filter) = filter + (hasNegative ? ":" : "-") + excluded;
    }
    std::fflush(stdout);
    return RUN_ALL_TESTS();
}
