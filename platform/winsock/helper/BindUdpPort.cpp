// The port helper: the one program of the layer that may hold the right to
// bind ports below the unprivileged range (cap_net_bind_service). It does one
// thing: bind the unbound IPv4 UDP socket it inherits on descriptor 3 to
// 0.0.0.0 on one of the ports compiled in, and say how that went in its exit
// status (src/PortHelperProtocol.h). Everything else is refused before any
// bind. It reads no environment, loads nothing, opens nothing and writes
// nothing but one line when it is called wrongly; it needs only the C library.
#include "PortHelperProtocol.h"

#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace ph = ws::porthelper;

// WINSOCK_BIND_HELPER_PORTS: the allowed ports, comma-separated, from the build.
constexpr int kAllowedPorts[] = {WINSOCK_BIND_HELPER_PORTS};

bool PortAllowed(int port) {
    for (const int allowed : kAllowedPorts)
        if (port == allowed) return true;
    return false;
}

// A port as the layer writes it: 1 to 65535 in decimal, no sign, no leading
// zero; -1 for anything else.
int ParsePort(const char* text) {
    if (text[0] < '1' || text[0] > '9') return -1;
    int value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return -1;
        value = value * 10 + (*c - '0');
        if (value > 65535) return -1;
    }
    return value;
}

int Usage(const char* name) {
    static const char kText[] = ": usage: <descriptor 3: an unbound UDP socket> 0.0.0.0 <port>\n";
    const char* shown = name != nullptr ? name : "port helper";
    if (write(STDERR_FILENO, shown, strlen(shown)) < 0 || write(STDERR_FILENO, kText, sizeof kText - 1) < 0) {
        // Nothing more can be said.
    }
    return ph::kRefusedUsage;
}

bool ReadIntOption(int fd, int name, int* value) {
    socklen_t length = sizeof *value;
    return getsockopt(fd, SOL_SOCKET, name, value, &length) == 0 && length == sizeof *value;
}

// 0 when the descriptor holds an unbound IPv4 UDP socket that shares no
// port; else the refusal.
int CheckSocket(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return errno == EBADF ? ph::kRefusedNoDescriptor : ph::kRefusedUnreadable;
    if (!S_ISSOCK(st.st_mode)) return ph::kRefusedNotSocket;

    int domain = 0, type = 0, protocol = 0, reuseAddress = 0, reusePort = 0;
    if (!ReadIntOption(fd, SO_DOMAIN, &domain)) return ph::kRefusedUnreadable;
    if (domain != AF_INET) return ph::kRefusedNotIpv4;
    if (!ReadIntOption(fd, SO_TYPE, &type) || !ReadIntOption(fd, SO_PROTOCOL, &protocol)) return ph::kRefusedUnreadable;
    if (type != SOCK_DGRAM || protocol != IPPROTO_UDP) return ph::kRefusedNotUdp;

    sockaddr_in local;
    memset(&local, 0, sizeof local);
    socklen_t length = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || length != sizeof local)
        return ph::kRefusedUnreadable;
    if (local.sin_port != 0 || local.sin_addr.s_addr != htonl(INADDR_ANY)) return ph::kRefusedAlreadyBound;

    // A socket that may share its port could bind beside a server that holds
    // the port already and take its datagrams.
    if (!ReadIntOption(fd, SO_REUSEADDR, &reuseAddress) || !ReadIntOption(fd, SO_REUSEPORT, &reusePort))
        return ph::kRefusedUnreadable;
    if (reuseAddress != 0 || reusePort != 0) return ph::kRefusedSharedPort;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage(argc > 0 ? argv[0] : nullptr);
    const int port = ParsePort(argv[2]);
    if (port < 0) return Usage(argv[0]);
    if (strcmp(argv[1], ph::kAnyAddress) != 0) return ph::kRefusedAddress;
    if (!PortAllowed(port)) return ph::kRefusedPort;

    const int fd = ph::kSocketDescriptor;
    if (const int refusal = CheckSocket(fd)) return refusal;

    sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<unsigned short>(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        return error >= 1 && error <= ph::kLastErrno ? error : EIO;
    }
    return ph::kBound;
}
