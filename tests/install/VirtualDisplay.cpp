#include "VirtualDisplay.h"

#include "Waiting.h"

#include <cctype>

namespace install {

using namespace std::chrono_literals;

std::string VirtualDisplay::Start(const netns::TempDir& dir) {
    m_outPath = dir.File("xvfb.out");
    m_logPath = dir.File("xvfb.log");
    // -displayfd 1: the server picks a free number and writes it to its
    // standard output once it accepts clients. Servers in other network
    // namespaces may pick the same number, and each compiles its keymap into
    // /var/lib/xkb/server-<number>.xkm: started at once, they overwrite each
    // other's and fail to start. So the server gets that folder of its own,
    // in a mount namespace of its own (these tests run as root).
    m_server = netns::ChildProcess::Start(
        {"unshare", "--mount", "--propagation", "private", "sh", "-c",
         "[ ! -d /var/lib/xkb ] || mount -t tmpfs -o mode=0755 tarvelo-xkb /var/lib/xkb; exec Xvfb \"$@\"", "xvfb", "-displayfd", "1",
         "-nolisten", "tcp", "-nolisten", "unix", "-ac", "-noreset", "-screen", "0", "1024x768x24"},
        m_outPath, {}, m_logPath);
    if (!m_server.Valid()) return "Xvfb could not be started";
    std::string number;
    const bool ready = netns::WaitUntil(
        [&] {
            const auto out = netns::ReadFile(m_outPath);
            if (out.empty() || out.back() != '\n') return false;
            number = out.substr(0, out.size() - 1);
            return true;
        },
        20s);
    if (!ready || !m_server.Running()) return "Xvfb did not start: " + Log();
    for (const char c : number)
        if (!std::isdigit(static_cast<unsigned char>(c))) return "Xvfb wrote no display number: " + number;
    m_name = ":" + number;
    return "";
}

std::string VirtualDisplay::Log() const { return netns::ReadFile(m_logPath); }

}  // namespace install
