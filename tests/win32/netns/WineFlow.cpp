#include "WineFlow.h"

#include "Waiting.h"

#include <chrono>
#include <cstdlib>
#include <sstream>

namespace netns::wine {

namespace {

constexpr auto kRunLimit = std::chrono::milliseconds(120000);

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

std::string Variable(const char* name, std::string& missing) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
    if (missing.empty()) missing = name;
    return std::string();
}

}  // namespace

Setup SetupFromEnvironment() {
    Setup setup;
    setup.flowExe = Variable("TARVELO_FLOW_EXE", setup.missing);
    setup.basePrefix = Variable("TARVELO_WINE_BASE_PREFIX", setup.missing);
    setup.session = Variable("TARVELO_WINE_SESSION", setup.missing);
    setup.programExe = Variable("TARVELO_EXE", setup.missing);
    setup.windowUserExe = Variable("TARVELO_WINDOW_USER_EXE", setup.missing);
    setup.onDisplay = Variable("TARVELO_WINE_ON_DISPLAY", setup.missing);
    return setup;
}

Report ParseReport(const std::string& output) {
    Report report;
    report.text = output;
    std::vector<Call> pending;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> f = Fields(line);
        if (f.empty()) continue;
        if (f[0] == "box" && f.size() == 4) {
            report.boxes.push_back({f[1] == "1", f[2], f[3]});
        } else if (f[0] == "call" && f.size() == 4) {
            pending.push_back({f[1], std::atoi(f[2].c_str()), std::atoi(f[3].c_str())});
        } else if (f[0] == "command" && f.size() == 4) {
            report.commands.push_back({f[1], f[2] == "1", std::atoll(f[3].c_str()), std::move(pending)});
            pending.clear();
        } else if (f[0] == "startcount" && f.size() == 2) {
            report.startCount = std::atoi(f[1].c_str());
        }
    }
    return report;
}

std::string RunShipped(const Setup& setup, const PrivateNetwork& network, const TempDir& dir,
                       const std::vector<std::string>& arguments, ShippedReport& report) {
    Argv argv{setup.onDisplay, setup.basePrefix,  dir.File("shipped"), "wine", setup.windowUserExe,
              FlowRun::WindowsPath(setup.programExe)};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const RunResult run = netns::RunProgram(network.InTool(argv), {}, kRunLimit);
    report = ShippedReport{};
    report.text = run.Both();
    std::istringstream in(run.output);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> f = Fields(line);
        if (f.size() == 3 && f[0] == "box") {
            report.boxes.push_back({false, f[1], f[2]});
        } else if (f.size() == 2 && f[0] == "probeport") {
            report.probePort.push_back(f[1]);
        } else if (f.size() == 2 && f[0] == "inside") {
            report.inside.push_back(f[1]);
        } else if (f.size() == 2 && f[0] == "exit") {
            report.exitCode = std::atoi(f[1].c_str());
        } else if (f.size() >= 2 && f[0] == "error") {
            report.errors.push_back(f[1]);
        }
    }
    if (run.exitCode != 0) return "the window user ended with " + std::to_string(run.exitCode) + ":\n" + report.text;
    return "";
}

FlowRun::FlowRun(const Setup& setup, const PrivateNetwork& network, const TempDir& dir)
    : m_setup(setup), m_network(network), m_dir(dir), m_prefix(dir.File("prefix")), m_logPath(dir.File("flow.log")) {}

FlowRun::~FlowRun() {
    if (m_process.Valid()) m_process.Stop();
    if (m_cloned) netns::RunProgram(m_network.InTool({"env", "WINEPREFIX=" + m_prefix, "wineserver", "-k"}));
}

Argv FlowRun::Command(const std::vector<std::string>& arguments) const {
    Argv argv{"env",
              "-u",
              "DISPLAY",
              "WINEPREFIX=" + m_prefix,
              "WINEDEBUG=-all",
              "WINEDLLOVERRIDES=mscoree,mshtml=",
              "TARVELO_FLOW_IN_PRIVATE_NETWORK=1",
              "wine",
              m_setup.flowExe};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return m_network.InTool(argv);
}

std::string FlowRun::Start(const std::vector<std::string>& arguments) {
    if (!m_cloned) {
        const RunResult clone = netns::RunProgram({m_setup.session, "clone", m_setup.basePrefix, m_prefix});
        if (clone.exitCode != 0) return "cloning the Wine prefix: " + clone.Both();
        m_cloned = true;
    }
    WriteFile(m_logPath, "");  // this run's report only
    m_process = ChildProcess::Start(Command(arguments), m_logPath);
    return m_process.Valid() ? "" : "could not start " + Describe(Command(arguments));
}

std::string FlowRun::Finish(Report& report) {
    const int status = m_process.Wait(kRunLimit);
    const std::string output = ReadFile(m_logPath);
    if (status == -1) {
        m_process.Stop();
        return "tarvelo_flow did not end within its time:\n" + output;
    }
    report = ParseReport(output);
    if (status != 0) return "tarvelo_flow ended with wait status " + std::to_string(status) + ":\n" + output;
    return "";
}

bool FlowRun::Begun(const std::string& command, std::chrono::milliseconds limit) const {
    // The program's standard output is in text mode: lines end in "\r\n".
    const std::string line = "begin\t" + command + "\r\n";
    return WaitUntil([&] { return ReadFile(m_logPath).find(line) != std::string::npos; }, limit);
}

std::string FlowRun::Run(const std::vector<std::string>& arguments, Report& report) {
    if (std::string error = Start(arguments); !error.empty()) return error;
    return Finish(report);
}

std::string FlowRun::WindowsPath(const std::string& path) { return "Z:" + path; }

}  // namespace netns::wine
