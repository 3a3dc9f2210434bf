// tarvelo_flow.exe under Wine inside the tool's namespace: the Wine prefix
// cloned for the run (so that its wineserver, which makes the sockets, starts
// in the namespace too), the run, its report read back, and the server shut
// down at the end.
#pragma once

#include "ChildProcess.h"
#include "PrivateNetwork.h"
#include "TempDir.h"

#include <chrono>
#include <string>
#include <vector>

namespace netns::wine {

// Where the Windows tree's pieces are, from the environment CTest gives:
// TARVELO_FLOW_EXE, TARVELO_WINE_BASE_PREFIX, TARVELO_WINE_SESSION, and for
// the shipped program TARVELO_EXE, TARVELO_WINDOW_USER_EXE and
// TARVELO_WINE_ON_DISPLAY (the starter of a display and a prefix of its own).
struct Setup {
    std::string flowExe;
    std::string basePrefix;
    std::string session;
    std::string programExe;
    std::string windowUserExe;
    std::string onDisplay;
    std::string missing;  // the first variable not set; "" when all are
};
Setup SetupFromEnvironment();

struct Box {
    bool owned;
    std::string caption;
    std::string text;
};
struct Call {
    std::string name;
    int result;
    int error;
};
struct Command {
    std::string name;
    bool taken;
    long long milliseconds;
    std::vector<Call> calls;  // the Windows Sockets calls it made
};

struct Report {
    std::vector<Box> boxes;
    std::vector<Command> commands;
    int startCount = -1;
    std::string text;  // the whole output, for failure messages
};
Report ParseReport(const std::string& output);

// What the user at tarvelo.exe's window saw (WindowUser.cpp).
struct ShippedReport {
    std::vector<Box> boxes;              // owned: not seen from outside, false
    std::vector<std::string> probePort;  // "held" or "free", while each outcome showed
    std::vector<std::string> inside;     // the same, inside each box after Verify was chosen
    int exitCode = -1;
    std::vector<std::string> errors;
    std::string text;  // the whole output, for failure messages
};

// tarvelo.exe itself run in T to its end, on a virtual display with a Wine
// prefix (and so a wineserver) of its own in dir/shipped, driven at its
// window with these arguments (WindowUser.cpp); "" or what went wrong.
std::string RunShipped(const Setup& setup, const PrivateNetwork& network, const TempDir& dir,
                       const std::vector<std::string>& arguments, ShippedReport& report);

// One run of the program in T. The prefix goes to dir/prefix.
class FlowRun {
public:
    FlowRun(const Setup& setup, const PrivateNetwork& network, const TempDir& dir);
    ~FlowRun();  // shuts the prefix's wineserver down inside T

    // The program's argument vector in T, with the environment it needs.
    Argv Command(const std::vector<std::string>& arguments) const;
    // Runs it to its end; "" and the report, or what went wrong.
    std::string Run(const std::vector<std::string>& arguments, Report& report);
    // Starts it; Finish waits for it and reads the report.
    std::string Start(const std::vector<std::string>& arguments);
    std::string Finish(Report& report);
    // Waits until the running program has begun the command (at most `limit`).
    bool Begun(const std::string& command, std::chrono::milliseconds limit) const;

    // The Windows spelling (Z:) of a path of this machine, for `await`.
    static std::string WindowsPath(const std::string& path);

private:
    const Setup& m_setup;
    const PrivateNetwork& m_network;
    const TempDir& m_dir;
    std::string m_prefix;
    std::string m_logPath;
    ChildProcess m_process;
    bool m_cloned = false;
};

}  // namespace netns::wine
