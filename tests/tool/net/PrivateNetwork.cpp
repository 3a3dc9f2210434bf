#include "PrivateNetwork.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <linux/capability.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace nettest {
namespace {

bool gInside = false;

// Exit status of a child that could not make its network (it reports why).
constexpr int kUnavailableStatus = 77;

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteFile(const char* path, const std::string& text) {
    std::ofstream f(path);
    f << text;
    f.flush();
    return bool(f);
}

// A new user namespace (we map ourselves to its root) with a new network
// namespace; a host's root may make the network namespace alone.
std::string EnterNamespaces() {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
        if (!WriteFile("/proc/self/setgroups", "deny") ||
            !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return "cannot map the user namespace's root";
        }
        return {};
    }
    const std::string userError = Errno("unshare(CLONE_NEWUSER|CLONE_NEWNET)");
    if (geteuid() == 0 && unshare(CLONE_NEWNET) == 0) return {};
    return userError;
}

std::string BringUpLoopback() {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return Errno("socket");
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    std::string error;
    if (ioctl(s, SIOCGIFFLAGS, &ifr) != 0) {
        error = Errno("SIOCGIFFLAGS lo");
    } else {
        ifr.ifr_flags |= IFF_UP;
        if (ioctl(s, SIOCSIFFLAGS, &ifr) != 0) error = Errno("SIOCSIFFLAGS lo up");
    }
    if (error.empty()) {
        // 255.255.255.255/32 dev lo: the limited broadcast goes out on loopback.
        rtentry route{};
        auto* dst = reinterpret_cast<sockaddr_in*>(&route.rt_dst);
        auto* mask = reinterpret_cast<sockaddr_in*>(&route.rt_genmask);
        dst->sin_family = AF_INET;
        dst->sin_addr.s_addr = htonl(INADDR_BROADCAST);
        mask->sin_family = AF_INET;
        mask->sin_addr.s_addr = htonl(INADDR_BROADCAST);
        route.rt_gateway.sa_family = AF_INET;
        route.rt_flags = RTF_UP | RTF_HOST;
        char device[] = "lo";
        route.rt_dev = device;
        if (ioctl(s, SIOCADDRT, &route) != 0) error = Errno("SIOCADDRT 255.255.255.255 dev lo");
    }
    ::close(s);
    return error;
}

// One CPU for the whole child: loopback datagrams then pass one queue in the
// order sent, so a datagram seen at its receiver means all earlier ones have
// reached theirs.
void StayOnThisCpu() {
    const int cpu = sched_getcpu();
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

[[noreturn]] void ChildMain(int reportFd, const std::function<void()>& body) {
    StayOnThisCpu();
    std::string error = EnterNamespaces();
    if (error.empty()) error = BringUpLoopback();
    if (!error.empty()) {
        (void)!::write(reportFd, error.data(), error.size());
        ::close(reportFd);
        _exit(kUnavailableStatus);
    }
    ::close(reportFd);
    gInside = true;
    try {
        body();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "exception in the private network: " << e.what();
    } catch (...) {
        ADD_FAILURE() << "unknown exception in the private network";
    }
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
}

}  // namespace

bool InsidePrivateNetwork() { return gInside; }

void InPrivateNetwork(const std::function<void()>& body, HostFallback fallback) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0) << Errno("pipe");
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << Errno("fork");
    if (child == 0) {
        ::close(pipeFds[0]);
        ChildMain(pipeFds[1], body);
    }
    ::close(pipeFds[1]);
    std::string reason;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) reason.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);

    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child) << Errno("waitpid");
    if (WIFEXITED(status) && WEXITSTATUS(status) == kUnavailableStatus) {
        const bool root = geteuid() == 0;
        if (fallback == HostFallback::RunOnHostLoopback ||
            (fallback == HostFallback::RunOnHostLoopbackAsRoot && root)) {
            body();
            return;
        }
        if (fallback == HostFallback::RunOnHostLoopbackAsRoot) {
            GTEST_SKIP() << "no private network namespace can be made here (" << reason
                         << ") and binding port 161 on the host's loopback needs root";
        }
        GTEST_SKIP() << "no private network namespace can be made here (" << reason
                     << "); this test needs one so that nothing leaves the machine";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the private network's child ended by signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failures inside the private network (printed above)";
}

bool DropPortPrivilege() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    const unsigned bit = 1u << (CAP_NET_BIND_SERVICE % 32);
    auto& word = data[CAP_NET_BIND_SERVICE / 32];
    word.effective &= ~bit;
    word.permitted &= ~bit;
    word.inheritable &= ~bit;
    return syscall(SYS_capset, &header, data) == 0;
}

long UdpReceiveBufferErrors() {
    std::ifstream snmp("/proc/net/snmp");
    std::string header, values;
    while (std::getline(snmp, header)) {
        if (header.rfind("Udp:", 0) != 0) continue;
        if (!std::getline(snmp, values)) break;
        std::istringstream names(header), numbers(values);
        std::string name, number;
        while (names >> name && numbers >> number) {
            if (name == "RcvbufErrors") return std::stol(number);
        }
    }
    return -1;
}

}  // namespace nettest
