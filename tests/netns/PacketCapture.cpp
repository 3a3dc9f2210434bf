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
constexpr auto kArrivalLimit = std::chrono::milliseconds(10000);

// The marker that shows a capture is running: T's subnet broadcast, discard port.
constexpr const char* kMarkerDestination = "10.77.0.255";
constexpr std::uint16_t kMarkerPort = 9;
constexpr const char* kMarkerFilter = "udp.dstport == 9";

// tshark keeps its preferences under HOME: give it the test's directory.
Environment TsharkEnvironment(const TempDir& dir) {
    return {"HOME=" + dir.Path(), "XDG_CONFIG_HOME=" + dir.File("tshark-config")};
}

Decoded Decode(const TempDir& dir, Argv argv) {
    Decoded decoded;
    const auto result = RunProgram(argv, TsharkEnvironment(dir));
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
    // tshark says "Capturing on" a moment before packets really reach the
    // file: the capture counts as running once a marker datagram sent from T
    // across the pair shows up in it.
    const bool capturing = WaitUntil(
        [&] {
            if (!m_process.Running()) return true;
            if (ReadFile(m_logPath).find("Capturing on") == std::string::npos) return false;
            RunProgram(m_network.InTool({TARVELO_FAKE_UNIT_PROGRAM, "send", plan::kToolAddress,
                                         std::to_string(kMarkerPort), kMarkerDestination, std::to_string(kMarkerPort),
                                         /*at once*/ "-", "1", m_dir.File("capture-marker.record")}));
            return !DecodeFields(m_dir, m_filePath, kMarkerFilter, {"frame.number"}).rows.empty();
        },
        kStartLimit, std::chrono::milliseconds(100));
    if (!capturing || !m_process.Running()) return "tshark does not capture: " + ReadFile(m_logPath);
    return "";
}

std::string PacketCapture::WaitFor(const std::string& displayFilter, std::size_t count) {
    std::size_t seen = 0;
    const bool arrived = WaitUntil(
        [&] {
            seen = DecodeFields(m_dir, m_filePath, displayFilter, {"frame.number"}).rows.size();
            return seen >= count;
        },
        kArrivalLimit, std::chrono::milliseconds(100));
    if (arrived) return "";
    return "the capture holds " + std::to_string(seen) + " packets matching \"" + displayFilter + "\", not " +
           std::to_string(count);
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
