// The real program as a process, on the offscreen platform, with a user
// preloaded into it (UserScript.cpp): Admin > Exit and the close box end it
// with exit code 0 and write nothing into a fresh home or working directory;
// a box without a caption of its own bears the executable's file name,
// whatever the file is called; what follows the program name on the command
// line is not looked at; without a display it ends at once with one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ExpectedTexts.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr auto kGiveUp = std::chrono::seconds(120);  // only a hung program gets here

struct Outcome {
    bool exited = false;
    int exitCode = -1;
    std::string out;
    std::string err;

    std::map<std::string, std::string> Reports() const {
        std::map<std::string, std::string> reports;
        std::size_t start = 0;
        while (start < out.size()) {
            std::size_t end = out.find('\n', start);
            if (end == std::string::npos) end = out.size();
            const std::string line = out.substr(start, end - start);
            if (auto eq = line.find('='); eq != std::string::npos) reports[line.substr(0, eq)] = line.substr(eq + 1);
            start = end + 1;
        }
        return reports;
    }
};

// A fresh directory, removed again at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tarvelo-process-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

std::vector<std::string> Contents(const fs::path& dir) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) entries.push_back(entry.path().string());
    return entries;
}

struct Launch {
    fs::path program = TARVELO_PROGRAM;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;  // added to a cleaned environment
    fs::path home;
    fs::path workingDir;
    bool withDisplay = true;
    const char* script = nullptr;
};

// Starts the program and waits for it, reading what it writes.
Outcome Start(const Launch& run) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "HOME" || name == "LD_PRELOAD" || name == "TARVELO_USER_SCRIPT" || name == "QT_QPA_PLATFORM" ||
            name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name.rfind("XDG_", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("HOME=" + run.home.string());
    if (run.withDisplay) env.push_back("QT_QPA_PLATFORM=offscreen");
    if (run.script) {
        env.push_back(std::string("LD_PRELOAD=") + TARVELO_USER_SCRIPT_MODULE);
        env.push_back(std::string("TARVELO_USER_SCRIPT=") + run.script);
    }
    for (const auto& [name, value] : run.env) env.push_back(name + "=" + value);

    netns::Launch launch;
    launch.argv = {run.program.string()};
    launch.argv.insert(launch.argv.end(), run.args.begin(), run.args.end());
    launch.environment = env;
    launch.inheritEnvironment = false;
    launch.workingDirectory = run.workingDir.string();
    const netns::RunResult result = netns::RunProgram(launch, kGiveUp);

    Outcome outcome;
    outcome.exited = result.Exited();
    outcome.exitCode = result.exitCode;
    outcome.out = result.output;
    outcome.err = result.errors;
    return outcome;
}

class Process : public ::testing::Test {
protected:
    TempDir home, work;
    Launch ScriptRun(const char* script) {
        Launch run;
        run.script = script;
        run.home = home.Path();
        run.workingDir = work.Path();
        return run;
    }
};

TEST_F(Process, ExitEndsWithZeroAndWritesNothing) {
    const Outcome outcome = Start(ScriptRun("exit"));
    ASSERT_TRUE(outcome.exited) << outcome.err;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.Reports()["title"], expected::kFrameTitle) << outcome.out;
    EXPECT_EQ(Contents(home.Path()), std::vector<std::string>{});
    EXPECT_EQ(Contents(work.Path()), std::vector<std::string>{});
}

TEST_F(Process, CloseBoxEndsWithZeroAndWritesNothing) {
    const Outcome outcome = Start(ScriptRun("close"));
    ASSERT_TRUE(outcome.exited) << outcome.err;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.Reports()["title"], expected::kFrameTitle) << outcome.out;
    EXPECT_EQ(Contents(home.Path()), std::vector<std::string>{});
    EXPECT_EQ(Contents(work.Path()), std::vector<std::string>{});
}

// The default caption is the executable's file name without directory and
// extension, whatever the file is called; never the window title.
TEST_F(Process, CaptionIsTheExecutablesFileName) {
    TempDir copies;
    const std::pair<std::string, std::string> names[] = {
        {"", "tarvelo"},  // the program as built
        {"UnitSetup", "UnitSetup"},
        {"unit-setup.exe", "unit-setup"},
        {"net.tool.bin", "net.tool"},
    };
    for (const auto& [file, caption] : names) {
        SCOPED_TRACE(caption);
        Launch run = ScriptRun("caption");
        if (!file.empty()) {
            run.program = copies.Path() / file;
            fs::copy_file(TARVELO_PROGRAM, run.program);
            fs::permissions(run.program, fs::perms::owner_exec, fs::perm_options::add);
        }
        const Outcome outcome = Start(run);
        ASSERT_TRUE(outcome.exited) << outcome.err;
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        auto reports = outcome.Reports();
        EXPECT_EQ(reports["steps"], "2") << outcome.out;
        EXPECT_EQ(reports["text"], expected::kInvalidIpAddress) << outcome.out;
        EXPECT_EQ(reports["caption"], caption) << outcome.out;
        EXPECT_EQ(Contents(home.Path()), std::vector<std::string>{});
    }
}

// Nothing typed after the program name is examined: not by the program, not
// by the window system (which would otherwise take -platform and fail).
TEST_F(Process, CommandLineIsNotExamined) {
    Launch run = ScriptRun("exit");
    run.args = {"-platform", "no-such-platform", "--help", "-style", "none", "192.168.0.1"};
    const Outcome outcome = Start(run);
    ASSERT_TRUE(outcome.exited) << outcome.err;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.Reports()["title"], expected::kFrameTitle) << outcome.out;
}

// Without any display: one clear line on standard error and exit status 1.
TEST_F(Process, NoDisplayEndsWithOneLine) {
    Launch run;
    run.home = home.Path();
    run.workingDir = work.Path();
    run.withDisplay = false;
    const Outcome outcome = Start(run);
    ASSERT_TRUE(outcome.exited) << outcome.err;
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    ASSERT_FALSE(outcome.err.empty());
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_EQ(outcome.err.rfind(std::string(expected::kNoDisplayLine) + " ", 0), 0u) << outcome.err;
    EXPECT_EQ(Contents(home.Path()), std::vector<std::string>{});
}

}  // namespace
