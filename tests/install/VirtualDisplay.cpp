#include "VirtualDisplay.h"

#include "Waiting.h"

#include <cctype>

namespace install {

using namespace std::chrono_literals;

std::string VirtualDisplay::Start(const netns::TempDir& dir) {
    m_outPath = dir.File("xvfb.out");
    m_logPath = dir.File("xvfb.log");
    // The server of tests/support/virtual-display.sh, with its socket and
    // keymap folders of its own: it writes its number to its standard output
    // once it accepts clients. Here it listens on no socket file either,
    // only on the abstract socket of this network namespace.
    m_server = netns::ChildProcess::Start(
        {TARVELO_VIRTUAL_DISPLAY, "--server", "-nolisten", "unix", "-ac", "-noreset"}, m_outPath, {}, m_logPath);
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
