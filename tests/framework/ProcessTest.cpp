// The entry point as a process: the default caption is the executable's
// name, nothing of the command line reaches the window system, the program
// ends with 0 after its main window is closed, and without a display it
// ends with status 1 and one line on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;

// A hang is a failure, not a slow pass: the program is stopped after this.
constexpr auto kGiveUp = std::chrono::seconds(60);

struct Outcome {
    int status = -1;  // exit status, or -1 when the process did not exit
    std::string out, err;
};

// Runs the program with exactly the environment given.
Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment) {
    netns::Launch launch;
    launch.argv = {program};
    launch.argv.insert(launch.argv.end(), args.begin(), args.end());
    launch.environment = environment;
    launch.inheritEnvironment = false;
    const netns::RunResult run = netns::RunProgram(launch, kGiveUp);
    return {run.exitCode, run.output, run.errors};
}

std::vector<std::string> BaseEnvironment() {
    std::vector<std::string> env{"PATH=/usr/bin:/bin", "HOME=/tmp", "XDG_RUNTIME_DIR=/tmp"};
    return env;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("fw-process-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The entry-point program under another file name.
    std::string CopyAs(const std::string& name) {
        fs::path copy = dir / name;
        fs::copy_file(FW_ENTRY_POINT_PROGRAM, copy, fs::copy_options::overwrite_existing);
        return copy.string();
    }

    fs::path dir;
};

TEST_F(ProcessTest, DefaultCaptionIsTheExecutableNameAndTheExitCodeIsZero) {
    struct Case {
        const char* fileName;
        const char* caption;
    };
    const Case cases[] = {
        {"sample", "sample"},
        {"Renamed Sample.bin", "Renamed Sample"},
        {"X.EXE", "X"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> env = BaseEnvironment();
        env.push_back("QT_QPA_PLATFORM=offscreen");
        Outcome outcome = RunProgram(CopyAs(c.fileName), {}, env);
        EXPECT_EQ(outcome.status, 0) << c.fileName << "\n" << outcome.err;
        EXPECT_NE(outcome.out.find(std::string("caption=") + c.caption + "\n"), std::string::npos) << c.fileName << "\n"
                                                                                                   << outcome.out;
        EXPECT_NE(outcome.out.find(std::string("appname=") + c.caption + "\n"), std::string::npos) << outcome.out;
    }
}

TEST_F(ProcessTest, NothingOfTheCommandLineReachesTheWindowSystem) {
    // Were these read, Qt would try the X11 platform on a display that is
    // not there, or take another style, name or geometry.
    std::vector<std::string> env = BaseEnvironment();
    env.push_back("QT_QPA_PLATFORM=offscreen");
    Outcome outcome = RunProgram(
        CopyAs("sample"), {"-platform", "xcb", "-display", ":99", "-name", "Other", "--help", "-style", "none"}, env);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("qtargs=1\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("caption=sample\n"), std::string::npos) << outcome.out;
}

TEST_F(ProcessTest, WithoutADisplayOneLineOnStandardErrorAndStatusOne) {
    std::vector<std::string> env = BaseEnvironment();  // no DISPLAY, no WAYLAND_DISPLAY
    env.push_back("QT_QPA_PLATFORM=xcb");
    Outcome outcome = RunProgram(CopyAs("sample"), {}, env);
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    std::vector<std::string> lines = Lines(outcome.err);
    ASSERT_EQ(lines.size(), 1u) << outcome.err;
    EXPECT_EQ(lines[0].rfind("sample: cannot open a display: ", 0), 0u) << lines[0];
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
}

}  // namespace
