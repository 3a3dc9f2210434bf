#include "Privileges.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace privileges {

namespace {

constexpr const char* kPortStartPath = "/proc/sys/net/ipv4/ip_unprivileged_port_start";

// The calling thread's capability sets, all empty until read.
struct CapabilitySets {
    CapabilitySets() {
        std::memset(&header, 0, sizeof header);
        header.version = _LINUX_CAPABILITY_VERSION_3;
        header.pid = 0;
        std::memset(data, 0, sizeof data);
    }
    __user_cap_header_struct header;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3];
};

std::string Apply(CapabilitySets& sets) {
    if (::syscall(SYS_capset, &sets.header, sets.data) != 0) return std::string("capset: ") + std::strerror(errno);
    return {};
}

}  // namespace

std::string SetUnprivilegedPortStart(int port) {
    std::ofstream file(kPortStartPath);
    file << port << '\n';
    file.close();
    if (!file) return std::string("cannot write ") + kPortStartPath;
    return {};
}

int UnprivilegedPortStart() {
    std::ifstream file(kPortStartPath);
    int port = -1;
    file >> port;
    return file ? port : -1;
}

std::string DropPortPrivilege() {
    CapabilitySets sets;
    if (::syscall(SYS_capget, &sets.header, sets.data) != 0) return std::string("capget: ") + std::strerror(errno);
    const unsigned bit = 1u << (CAP_NET_BIND_SERVICE % 32);
    __user_cap_data_struct& word = sets.data[CAP_NET_BIND_SERVICE / 32];
    word.effective &= ~bit;
    word.permitted &= ~bit;
    word.inheritable &= ~bit;
    return Apply(sets);
}

std::string DropAllCapabilities() {
    CapabilitySets none;
    return Apply(none);
}

}  // namespace privileges
