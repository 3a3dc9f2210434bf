// A started shell in the headless window system (StartedShell.h): theApp's
// InitInstance has made the main frame, message boxes are recorded and
// answered OK. Every test that may reach the network makes the sockets layer
// fail at its start, so nothing is sent.
#pragma once

#include "StartedShell.h"

#include <winsock/Testing.h>

#include <vector>

namespace apptest {

inline constexpr const char* kAppName = "tarvelo-shell-test";

class Shell : public testshell::StartedShell {
protected:
    Shell() : StartedShell(kAppName) {}

    // Nothing this test does may leave the machine: the next start of the
    // sockets layer fails (and with it every call after it).
    void RefuseSocketsStart() { ws::testing::FailCall(ws::testing::Call::WSAStartup, WSASYSNOTREADY); }

    // The names these tests give the shell's boxes, frame and window.
    std::vector<testboxes::ShownBox>& boxes = m_boxes;
    CWnd*& frame = m_frame;
    HWND& window = m_window;
};

}  // namespace apptest
