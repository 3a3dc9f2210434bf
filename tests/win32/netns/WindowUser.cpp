// A user at the shipped program's real window, under Wine: starts
// tarvelo.exe, gives it its commands as the frame's menu does, types the
// fields into "BootP Parameters" and presses Go, reads every message box the
// program shows and answers it OK, and ends the program with Admin > Exit.
// Run inside the tool's namespace by tests/win32/netns/WineFlowTest.cpp, on a
// virtual display, with a Wine prefix (and so a wineserver) of its own.
//
//   window_user PROGRAM configure FIELD...            Configure
//   window_user PROGRAM configure FIELD... verify     Configure, then Verify
//   window_user PROGRAM configure FIELD... inside     Configure, choosing
//                                                     Verify inside each box
//
// FIELD...: a text for each field of the dialog, in its tab order
// (typed::Texts).
//
// What happened, one line each, fields separated by tabs:
//   box CAPTION TEXT        each message box of the program, in order
//   probeport held|free     while the probe's outcome is shown: whether a
//                           socket of this machine still holds port 10001
//   inside held|free        inside a box of Configure, just after Verify was
//                           chosen (and refused): the same
//   exit CODE               the program's exit code
//   error WHAT              what went wrong (the run then ends)
#include "DialogFields.h"
#include "ExpectedTexts.h"
#include "NetworkPlan.h"

#include <winsock2.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Only a hung program or a fault waits this long for a window.
constexpr DWORD kWindowLimitMs = 60000;
constexpr DWORD kLookMs = 20;
// A message box's class, and the id Wine and Windows give its text.
constexpr const char kDialogClass[] = "#32770";
constexpr int kBoxTextId = 0xFFFF;
constexpr const char kParamsTitle[] = "BootP Parameters";

void Report(const std::string& name, const std::string& a = "", const std::string& b = "") {
    std::string line = name;
    if (!a.empty() || !b.empty()) line += "\t" + a;
    if (!b.empty()) line += "\t" + b;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string TextOf(HWND window) {
    char text[512] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        kWindowLimitMs, &length);
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct Search {
    DWORD process;
    std::vector<HWND> found;
};

BOOL CALLBACK AddIfOfTheProcess(HWND window, LPARAM data) {
    auto* s = reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == s->process) s->found.push_back(window);
    return TRUE;
}

// The program's top-level windows, shown or not yet shown.
std::vector<HWND> WindowsOf(DWORD process) {
    Search search{process, {}};
    EnumWindows(AddIfOfTheProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool IsDialog(HWND window) { return ClassOf(window) == kDialogClass; }
bool IsParams(HWND window) { return IsDialog(window) && TextOf(window) == kParamsTitle; }
// A message box: a dialog with the text control, not the parameters dialog.
bool IsBox(HWND window) { return IsDialog(window) && !IsParams(window) && GetDlgItem(window, kBoxTextId); }

template <typename Wanted>
HWND WaitFor(DWORD process, Wanted wanted, HANDLE program) {
    for (DWORD waited = 0; waited < kWindowLimitMs; waited += kLookMs) {
        for (HWND window : WindowsOf(process))
            if (IsWindowVisible(window) && wanted(window)) return window;
        if (WaitForSingleObject(program, kLookMs) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

// Whether a socket of this machine holds the UDP port, on any address.
bool PortHeld(unsigned short port) {
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET) return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool held = bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 &&
                      WSAGetLastError() == WSAEADDRINUSE;
    closesocket(s);
    return held;
}

class User {
public:
    User(HWND frame, const PROCESS_INFORMATION& program, bool verifyInside)
        : m_frame(frame), m_program(program), m_verifyInside(verifyInside) {}

    // Chooses the command and answers each box it shows until it has ended;
    // false (reported) when it did not.
    // Configure has begun once its dialog is open, Verify once its first box
    // is; it has ended when no dialog or box of the program is left and the
    // frame, which every one of them disables, takes input again after the
    // program has handled everything sent to it.
    bool Command(int id, const std::vector<std::string>* fields) {
        const std::size_t boxesBefore = m_boxes;
        PostMessageA(m_frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        if (fields) {
            HWND params = WaitFor(m_program.dwProcessId, IsParams, m_program.hProcess);
            if (!params) return Failed("no \"BootP Parameters\" dialog");
            for (std::size_t i = 0; i < fields->size() && i < typed::kFieldCount; ++i)
                SendMessageA(GetDlgItem(params, typed::kFields[i].id), WM_SETTEXT, 0,
                             reinterpret_cast<LPARAM>((*fields)[i].c_str()));
            PostMessageA(params, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(params, IDOK)));
        }
        for (DWORD waited = 0; waited < kWindowLimitMs; waited += kLookMs) {
            const bool begun = fields || m_boxes > boxesBefore;
            if (begun && !DialogOpen() && IsWindowEnabled(m_frame) && Settled() && !DialogOpen() &&
                IsWindowEnabled(m_frame))
                return true;
            for (HWND window : WindowsOf(m_program.dwProcessId))
                if (IsWindowVisible(window) && IsBox(window) && window != m_answered) Answer(window);
            if (WaitForSingleObject(m_program.hProcess, kLookMs) == WAIT_OBJECT_0)
                return Failed("the program ended during the command");
        }
        return Failed("the command did not end");
    }

private:
    static bool Failed(const char* what) {
        Report("error", what);
        return false;
    }

    void Answer(HWND box) {
        const std::string caption = TextOf(box);
        Report("box", caption, TextOf(GetDlgItem(box, kBoxTextId)));
        if (caption == expected::kProbeCaption) {
            Report("probeport", PortHeld(netns::plan::kProbeLocalPort) ? "held" : "free");
        } else if (m_verifyInside) {
            // As the menu would send it; handled (and refused) inside the box.
            DWORD_PTR result = 0;
            SendMessageTimeoutA(m_frame, WM_COMMAND, MAKEWPARAM(ID_ADMIN_VERIFY, 0), 0, SMTO_ABORTIFHUNG,
                                kWindowLimitMs, &result);
            Report("inside", PortHeld(netns::plan::kProbeLocalPort) ? "held" : "free");
        }
        m_answered = box;
        ++m_boxes;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }

    bool DialogOpen() const {
        for (HWND window : WindowsOf(m_program.dwProcessId))
            if (IsDialog(window)) return true;
        return false;
    }

    // The program has handled what was sent to it: it is in a message loop.
    bool Settled() {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(m_frame, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kWindowLimitMs, &result) != 0;
    }

    HWND m_frame;
    const PROCESS_INFORMATION& m_program;
    bool m_verifyInside;
    HWND m_answered = nullptr;
    std::size_t m_boxes = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::string(argv[2]) != "configure") {
        Report("error", "usage: window_user PROGRAM configure FIELD... [inside] [verify]");
        return 2;
    }
    std::vector<std::string> fields(argv + 3, argv + argc);
    const bool verify = !fields.empty() && fields.back() == "verify";
    if (verify) fields.pop_back();
    const bool inside = !fields.empty() && fields.back() == "inside";
    if (inside) fields.pop_back();
    if (fields.size() != typed::kFieldCount) {
        Report("error", "a text for each field is needed");
        return 2;
    }
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        Report("error", "WSAStartup");
        return 2;
    }

    std::string commandLine = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program{};
    if (!CreateProcessA(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &program)) {
        Report("error", "could not start the program");
        return 2;
    }
    WaitForInputIdle(program.hProcess, kWindowLimitMs);
    const HWND frame = WaitFor(
        program.dwProcessId, [](HWND w) { return !IsDialog(w) && TextOf(w) == expected::kFrameTitle; },
        program.hProcess);
    if (!frame) {
        Report("error", "no main window");
        TerminateProcess(program.hProcess, 1);
        return 1;
    }

    User user(frame, program, inside);
    const bool ran = user.Command(ID_ADMIN_CONFIGURE, &fields) && (!verify || user.Command(ID_ADMIN_VERIFY, nullptr));
    if (ran) PostMessageA(frame, WM_COMMAND, MAKEWPARAM(ID_ADMIN_EXIT, 0), 0);

    DWORD code = 1;
    if (!ran) {
        TerminateProcess(program.hProcess, 1);
    } else if (WaitForSingleObject(program.hProcess, kWindowLimitMs) != WAIT_OBJECT_0) {
        Report("error", "Admin > Exit did not end the program");
        TerminateProcess(program.hProcess, 1);
    } else {
        GetExitCodeProcess(program.hProcess, &code);
        Report("exit", std::to_string(code));
    }
    CloseHandle(program.hThread);
    CloseHandle(program.hProcess);
    WSACleanup();
    return 0;
}
