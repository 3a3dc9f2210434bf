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

}  // namespace

std::string SetUnprivilegedPortStart(int port)
{
    std::ofstream file(kPortStartPath);
    file << port << '\n';
    file.close();
    if (!file) return std::string("cannot write ") + kPortStartPath;
    return {};
}

int UnprivilegedPortStart()
{
    std::ifstream file(kPortStartPath);
    int port = -1;
    file >> port;
    return file ? port : -1;
}

std::string DropAllCapabilities()
{
    __user_cap_header_struct header;
    std::memset(&header, 0, sizeof header);
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3];
    std::memset(data, 0, sizeof data);
    if (::syscall(SYS_capset, &header, data) != 0) return std::string("capset: ") + std::strerror(errno);
    return {};
}

}  // namespace privileges
