// The application name on Windows: the module's file name, either separator,
// without directory and last extension.
#include <framework/backend/ExecutableName.h>

#include <gtest/gtest.h>

namespace {

TEST(ExecutableName, BaseNameOfWindowsPaths) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Tool\\X.EXE", "X"},
        {"Z:\\work\\build\\tarvelo.exe", "tarvelo"},
        {"C:/mixed\\dir/Tool.Name.exe", "Tool.Name"},
        {"\\\\server\\share\\plain", "plain"},
        {"C:\\dir.d\\noext", "noext"},
        {"C:\\x\\.hidden", ".hidden"},
    };
    for (const Case& c : cases) EXPECT_EQ(fw::backend::BaseNameWithoutExtension(c.path), c.name) << c.path;
}

TEST(ExecutableName, ThisProgramsOwnName) {
    EXPECT_EQ(fw::backend::ExecutableBaseName(), "win32_backend_tests");
    const std::string path = fw::backend::ExecutablePath();
    EXPECT_NE(path.find(":\\"), std::string::npos) << "a Windows path: " << path;
}

}  // namespace
