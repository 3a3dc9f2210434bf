#include "PacketCapture.h"

#include "NetworkPlan.h"
#include "Waiting.h"

#include <signal.h>
#include <sys/wait.h>

#include <sstream>

namespace netns {

namespace {

constexpr auto kStartLimit = std::chrono::milliseconds(15000);
constexpr auto kStopLimit = std::chrono::milliseconds(10000);

// tshark keeps its preferences under HOME: give it the test's directory.
Environment TsharkEnvironment(const TempDir& dir) {
    return {"HOME=" + dir.Path(), "XDG_CONFIG_HOME=" + dir.File("tshark-config")};
}

Decoded Decode(const TempDir& dir, Argv argv) {
    Decoded decoded;
    const auto result = Run(argv, TsharkEnvironment(dir));
    if (result.exitCode != 0) {
        decoded.error = Describe(argv) + ": " + result.Both();
        return decoded;
    }
    decoded.verbose = result.output;
    return decoded;
}

}  // namespace

PacketCapture::PacketCapture(const PrivateNetwork& network, const TempDir& dir, const std::string& name)
    : m_network(network), m_dir(dir), m_filePath(dir.File(name + ".pcapng")), m_logPath(dir.File(name + ".log")) {}

std::string PacketCapture::Start() {
    m_process = ChildProcess::Start(m_network.InUnit({"tshark", "-i", plan::kUnitInterface, "-w", m_filePath}),
                                    m_logPath, TsharkEnvironment(m_dir));
    if (!m_process.Valid()) return "tshark did not start";
    // tshark says so on standard error once the interface is open.
    const bool capturing = WaitUntil(
        [&] { return !m_process.Running() || ReadFile(m_logPath).find("Capturing on") != std::string::npos; },
        kStartLimit);
    if (!capturing || !m_process.Running()) return "tshark does not capture: " + ReadFile(m_logPath);
    return "";
}

std::string PacketCapture::Stop() {
    const int status = m_process.Stop(SIGINT, kStopLimit);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "tshark did not end cleanly: " + ReadFile(m_logPath);
    return "";
}

Decoded DecodeFields(const TempDir& dir, const std::string& captureFile, const std::string& displayFilter,
                     const std::vector<std::string>& fields) {
    Argv argv{"tshark", "-r", captureFile, "-Y", displayFilter, "-T", "fields", "-E", "separator=/t"};
    for (const auto& f : fields) {
        argv.push_back("-e");
        argv.push_back(f);
    }
    Decoded decoded = Decode(dir, argv);
    if (!decoded.error.empty()) return decoded;
    std::istringstream lines(decoded.verbose);
    decoded.verbose.clear();
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> row;
        std::size_t start = 0;
        for (;;) {
            const auto tab = line.find('\t', start);
            row.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        decoded.rows.push_back(std::move(row));
    }
    return decoded;
}

Decoded DecodeVerbose(const TempDir& dir, const std::string& captureFile, const std::string& displayFilter) {
    return Decode(dir, {"tshark", "-r", captureFile, "-Y", displayFilter, "-V"});
}

}  // namespace netns
