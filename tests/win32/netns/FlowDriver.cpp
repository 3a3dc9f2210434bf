// The tool's own code as a Windows program for the namespace scenarios: the
// shell started in the headless window system (InitInstance makes the main
// frame), commands given through the Admin menu as a user gives them, the
// parameters dialog fed its fields (typed::Type), and every message box
// answered OK.
// The sockets are the system's (Wine's) Windows Sockets. Run under Wine inside
// the tool's namespace by tests/win32/netns/WineFlowTest.cpp, which sets
// TARVELO_FLOW_IN_PRIVATE_NETWORK=1 there: Configure broadcasts, so without
// it the program refuses to run at all.
//
//   tarvelo_flow COMMAND...     COMMAND: configure FIELD...
//                                        cancel FIELD...
//                                        verify
//                                        await FILE  (until FILE exists, at
//                                        most 30 s: the test says "go on")
//
// FIELD...: a text for each field of the dialog, in its tab order
// (typed::Texts: IP address, subnet mask, gateway, hardware address).
//
// What happened, one line each, fields separated by tabs:
//   begin NAME                        before each command (written at once)
//   command NAME TAKEN MILLISECONDS   after each command
//   box OWNED CAPTION TEXT            each message box, in order
//   call NAME RESULT ERROR            each Windows Sockets call of the command
//   startcount N                      at the end
#include "TypedFields.h"
#include "app/UnitToolApp.h"
#include "params/UnitParamsDialog.h"
#include "res/Resource.h"

#include <framework/Testing.h>
#include <winsock/Testing.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr auto kLongestAwait = std::chrono::seconds(30);
constexpr auto kAwaitPoll = std::chrono::milliseconds(20);

void PrintCalls() {
    for (const ws::testing::CallRecord& record : ws::testing::CallLog())
        std::printf("call\t%s\t%d\t%d\n", ws::testing::CallName(record.call), record.result, record.error);
    ws::testing::ResetCallLog();
}

bool Configure(CWnd& frame, const typed::Fields& fields, bool pressGo) {
    fw::testing::SetDialogDriver([&](fw::testing::DialogInput& input) {
        typed::Type(input, fields);
        input.Click(pressGo ? IDOK : IDCANCEL);
    });
    const bool taken = fw::testing::ChooseMenuItem(frame.m_hWnd, ID_ADMIN_CONFIGURE);
    fw::testing::SetDialogDriver({});
    return taken;
}

bool Await(const char* path) {
    const auto deadline = std::chrono::steady_clock::now() + kLongestAwait;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::FILE* file = std::fopen(path, "rb")) {
            std::fclose(file);
            return true;
        }
        std::this_thread::sleep_for(kAwaitPoll);
    }
    return false;
}

int Usage(const char* program) {
    std::fprintf(stderr, "usage: %s {configure|cancel FIELD... | verify | await FILE}...\n", program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* inPrivateNetwork = std::getenv("TARVELO_FLOW_IN_PRIVATE_NETWORK");
    if (!inPrivateNetwork || std::strcmp(inPrivateNetwork, "1") != 0) {
        std::fprintf(stderr, "%s: runs only inside a test namespace (TARVELO_FLOW_IN_PRIVATE_NETWORK=1)\n", argv[0]);
        return 2;
    }
    fw::testing::SetMessageBoxHandler([](const fw::testing::MessageBoxCall& call) {
        std::printf("box\t%d\t%s\t%s\n", call.owner ? 1 : 0, static_cast<LPCTSTR>(call.caption),
                    static_cast<LPCTSTR>(call.text));
        return IDOK;
    });
    if (!theApp.InitInstance() || !theApp.m_pMainWnd) {
        std::fprintf(stderr, "%s: the main frame was not made\n", argv[0]);
        return 1;
    }
    CWnd& frame = *theApp.m_pMainWnd;
    ws::testing::ResetCallLog();

    for (int i = 1; i < argc;) {
        const std::string command = argv[i++];
        std::printf("begin\t%s\n", command.c_str());
        std::fflush(stdout);
        const auto start = std::chrono::steady_clock::now();
        bool taken = false;
        if (command == "configure" || command == "cancel") {
            if (argc - i < int(typed::kFieldCount)) return Usage(argv[0]);
            const typed::Fields fields = typed::FromTexts(argv + i);
            i += int(typed::kFieldCount);
            taken = Configure(frame, fields, command == "configure");
        } else if (command == "await") {
            if (i >= argc) return Usage(argv[0]);
            taken = Await(argv[i++]);
        } else if (command == "verify") {
            taken = fw::testing::ChooseMenuItem(frame.m_hWnd, ID_ADMIN_VERIFY);
        } else {
            return Usage(argv[0]);
        }
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        PrintCalls();
        std::printf("command\t%s\t%d\t%lld\n", command.c_str(), taken ? 1 : 0, static_cast<long long>(took.count()));
    }
    std::printf("startcount\t%d\n", ws::testing::StartCount());
    std::fflush(stdout);
    frame.DestroyWindow();
    return 0;
}
