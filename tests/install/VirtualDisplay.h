// A virtual X display (Xvfb) for the length of a test, reachable only from
// the network namespace it is started in: it listens on no TCP port and on no
// socket file, only on Linux's abstract socket, which belongs to the
// namespace. Its display number is the first free one.
#pragma once

#include "ChildProcess.h"
#include "TempDir.h"

#include <string>

namespace install {

class VirtualDisplay {
public:
    // "" once the display is ready, else why it could not be started.
    std::string Start(const netns::TempDir& dir);
    ~VirtualDisplay() { m_server.Stop(); }

    const std::string& Name() const { return m_name; }  // ":N", for DISPLAY
    std::string Log() const;

private:
    netns::ChildProcess m_server;
    std::string m_name;
    std::string m_outPath;
    std::string m_logPath;
};

}  // namespace install
