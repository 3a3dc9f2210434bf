// The private-network helpers of the shared suites, for their run under Wine.
//
// A Windows program cannot make a Linux network namespace, and its sockets
// live in the namespace of its wineserver, so the pieces that need one are
// skipped with that reason (the namespace scenarios of tests/win32/netns run
// the whole Wine session inside namespaces instead). Pieces that their tests
// allow to run on the host's loopback run there, in the test's own process.
#include "InPrivateNetwork.h"
#include "Privileges.h"
#include "UdpCounters.h"
#include "UdpPeer.h"

#include <gtest/gtest.h>

namespace {

constexpr const char kNoNamespace[] =
    "no private network namespace under Wine: a Windows program cannot make one, and its sockets "
    "live in its wineserver's namespace (tests/win32/netns runs Wine inside namespaces instead)";

// Binding below port 1024 needs root on the Linux host, also under Wine
// (Windows itself has no such privilege).
bool MayBindPrivilegedPorts() {
    constexpr std::uint16_t kPrivilegedPort = 1;
    return nettest::UdpPeer("127.0.0.1", kPrivilegedPort).ok();
}

}  // namespace

namespace netns {

Run RunInPrivateNetwork(const Body&, const Options&) { return Run{Outcome::Skipped, kNoNamespace, false}; }

Run RunInPrivateNetwork(const Body& body, std::chrono::seconds) { return RunInPrivateNetwork(body, Options{}); }

bool InsidePrivateNetwork() { return false; }

void InPrivateNetwork(const std::function<void()>& piece, const Options&, HostFallback fallback) {
    switch (fallback) {
    case HostFallback::Skip: GTEST_SKIP() << kNoNamespace;
    case HostFallback::RunOnHostLoopbackAsRoot:
        if (!MayBindPrivilegedPorts())
            GTEST_SKIP() << kNoNamespace << "; on the host's loopback this piece binds ports below 1024, "
                         << "which needs root on the Linux host under Wine";
        piece();
        return;
    case HostFallback::RunOnHostLoopback: piece(); return;
    }
}

long UdpReceiveBufferErrors() { return -1; }

}  // namespace netns

namespace privileges {

namespace {
constexpr const char kNoPrivileges[] = "no port privileges to change under Wine";
}

std::string SetUnprivilegedPortStart(int) { return kNoPrivileges; }
int UnprivilegedPortStart() { return -1; }
std::string DropPortPrivilege() { return kNoPrivileges; }
std::string DropAllCapabilities() { return kNoPrivileges; }

}  // namespace privileges
