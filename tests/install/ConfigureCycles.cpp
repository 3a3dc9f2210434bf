// The tool's Admin > Configure run again and again in one process, on the
// headless window system and on the sockets layer as the program links it
// (no call log, no scheduled failure): the program the helper tests run as
// an ordinary user inside a private network (HelperConfigureTest.cpp, and
// beside the installed helper, InstalledPackageTest.cpp). What it sent is
// counted where it arrives, by the tests' fake unit.
//
//   install_configure_cycles <count> <ip address> <subnet mask> <gateway> <hardware address>
//                            [--slow-first-box <file>]
//
// With --slow-first-box, the user takes their time over the first box: it is
// answered only once no socket holds UDP port 67 any more (the port helper
// has ended, as it does a few seconds after its last send) and <file> exists
// (the test's go-ahead).
//
// Each cycle opens the parameters dialog, types the four fields, presses Go
// and lets the broadcast run. Writes one line per message box shown
// ("box <cycle> <text>"), and what the process holds after the first cycle,
// after the hundredth (when it runs that many) and after the last:
//   held after=<cycle> descriptors=<n> children=<n> resident-kb=<n>
// then "cycles=<count> boxes=<boxes shown>".
#include "app/UnitToolApp.h"
#include "params/UnitParamsDialog.h"
#include "res/Resource.h"
#include "TypedFields.h"

#include <framework/Testing.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// The cycle after which the process is measured again, beside the first and
// the last: the last is compared with it, so that what the first cycles
// leave once (a buffer grown to its size) does not hide a growth per call.
constexpr int kSettledCycle = 100;

int CountEntries(const char* directory) {
    DIR* dir = ::opendir(directory);
    if (dir == nullptr) return -1;
    int count = 0;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    ::closedir(dir);
    return count;
}

// Every child of the process, ended ones not yet waited for among them.
int CountChildren() {
    int count = 0;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr) return -1;
    while (const dirent* task = ::readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        std::ifstream children(std::string("/proc/self/task/") + task->d_name + "/children");
        for (std::string pid; children >> pid;) ++count;
    }
    ::closedir(tasks);
    return count;
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Some socket of this network holds UDP port 67 (/proc/net/udp: local
// address and port in hexadecimal).
bool Port67Held() {
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        const auto colon = line.find(':', line.find(':') + 1);
        if (colon != std::string::npos && line.compare(colon + 1, 4, "0043") == 0) return true;
    }
    return false;
}

struct Held {
    int descriptors;
    int children;
    long residentKb;
};

Held Measure() {
    // The directory listing holds a descriptor of its own while it counts.
    return {CountEntries("/proc/self/fd") - 1, CountChildren(), ResidentKilobytes()};
}

void ReportHeld(int cycle, const Held& held) {
    std::printf("held after=%d descriptors=%d children=%d resident-kb=%ld\n", cycle, held.descriptors, held.children,
                held.residentKb);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 + int(typed::kFieldCount) && std::string(argv[argc - 2]) == "--slow-first-box") {
        argc -= 2;
    } else if (argc != 2 + int(typed::kFieldCount)) {
        std::fprintf(stderr, "usage: %s <count> <a text for each of the %zu fields, in tab order>\n",
                     argc > 0 ? argv[0] : "install_configure_cycles", typed::kFieldCount);
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const char* slowFirstBox = nullptr;
    const typed::Fields fields = typed::FromTexts(argv + 2);
    if (argv[argc] != nullptr) slowFirstBox = argv[argc + 1];

    int cycle = 0;
    long boxes = 0;
    fw::testing::SetMessageBoxHandler([&](const fw::testing::MessageBoxCall& call) {
        ++boxes;
        std::printf("box %d %s\n", cycle, std::string(LPCTSTR(call.text)).c_str());
        if (slowFirstBox != nullptr && boxes == 1) {
            std::fflush(stdout);
            while (Port67Held() || ::access(slowFirstBox, F_OK) != 0) ::usleep(20000);
        }
        return IDOK;
    });
    fw::testing::SetDialogDriver([&](fw::testing::DialogInput& input) {
        typed::Type(input, fields);
        input.Click(IDOK);
    });
    if (!theApp.InitInstance() || theApp.m_pMainWnd == nullptr) {
        std::fprintf(stderr, "the main frame could not be made\n");
        return 1;
    }
    CWnd* frame = theApp.m_pMainWnd;

    // Measured once before the cycles, so that the memory the measuring
    // itself touches (the stream buffers) is resident at both measurements.
    Measure();
    Held afterFirst{};
    Held settled{};
    for (cycle = 1; cycle <= count; ++cycle) {
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ADMIN_CONFIGURE, 0), 0);
        if (cycle == 1) afterFirst = Measure();
        if (cycle == kSettledCycle) settled = Measure();
    }
    const Held atEnd = Measure();
    ReportHeld(1, afterFirst);
    if (count > kSettledCycle) ReportHeld(kSettledCycle, settled);
    ReportHeld(count, atEnd);
    std::printf("cycles=%d boxes=%ld\n", count, boxes);
    std::fflush(stdout);
    frame->DestroyWindow();
    return 0;
}
