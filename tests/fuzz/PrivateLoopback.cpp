#include "PrivateLoopback.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace loopback {

namespace {

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteFile(const char* path, const std::string& text)
{
    std::ofstream file(path);
    file << text;
    file.flush();
    return bool(file);
}

std::string EnterNamespaces()
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNET) == 0) return {};
    const std::string plain = SystemError("unshare(CLONE_NEWNET)");
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        return "no private network namespace can be made here (" + plain + "; " +
               SystemError("unshare(CLONE_NEWUSER | CLONE_NEWNET)") + ")";
    }
    if (!WriteFile("/proc/self/setgroups", "deny") || !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        return "the new user namespace cannot map root";
    }
    return {};
}

std::string LoopbackUp()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return SystemError("socket for the loopback interface");
    ifreq request;
    std::memset(&request, 0, sizeof request);
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    std::string why;
    if (::ioctl(fd, SIOCGIFFLAGS, &request) != 0) {
        why = SystemError("SIOCGIFFLAGS lo");
    } else {
        request.ifr_flags = short(request.ifr_flags | IFF_UP);
        if (::ioctl(fd, SIOCSIFFLAGS, &request) != 0) why = SystemError("bringing the loopback interface up");
    }
    ::close(fd);
    return why;
}

void StayOnThisCpu()
{
    const int cpu = ::sched_getcpu();
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    ::sched_setaffinity(0, sizeof set, &set);
}

}  // namespace

std::string EnterPrivateLoopback()
{
    StayOnThisCpu();
    std::string why = EnterNamespaces();
    if (why.empty()) why = LoopbackUp();
    return why;
}

}  // namespace loopback
