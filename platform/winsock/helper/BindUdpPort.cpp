// The port helper: the one program of the layer that may hold the right to
// bind ports below the unprivileged range (cap_net_bind_service). It binds a
// UDP socket of its own to 0.0.0.0 on one of the ports compiled in (no
// address or port sharing, no device binding), keeps it, and sends on it the
// datagrams the layer hands it over the socket pair on descriptor 3
// (src/PortHelperProtocol.h): to the limited broadcast address on the one
// destination port compiled in, of at most the size compiled in; any other
// request is answered with EACCES and nothing is sent. It never reads its
// socket, so nothing that arrives on the port reaches anyone.
//
// It reads no environment, loads nothing, opens nothing but its socket, and
// writes nothing but its usage line when it is called otherwise than by the
// layer; it needs only the C library.
#include "BroadcastSend.h"
#include "PortHelperProtocol.h"

#include <errno.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace ph = ws::porthelper;

// From the build: the ports it may bind (comma-separated), the one port it
// sends to, and the largest datagram it sends.
constexpr int kAllowedPorts[] = {WINSOCK_BIND_HELPER_PORTS};
constexpr int kDestinationPort = WINSOCK_BIND_HELPER_DESTINATION_PORT;
constexpr size_t kMaxDatagram = WINSOCK_BIND_HELPER_MAX_DATAGRAM;
constexpr int kAllowedFlags = MSG_OOB | MSG_DONTROUTE;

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
    static const char kText[] = ": usage: <descriptor 3: the layer's socket pair> <port>\n";
    const char* shown = name != nullptr ? name : "port helper";
    if (write(STDERR_FILENO, shown, strlen(shown)) < 0 || write(STDERR_FILENO, kText, sizeof kText - 1) < 0) {
        // Nothing more can be said.
    }
    return ph::kUsageStatus;
}

int IntOption(int fd, int level, int name) {
    int value = -1;
    socklen_t length = sizeof value;
    if (getsockopt(fd, level, name, &value, &length) != 0 || length != sizeof value) return -1;
    return value;
}

// The descriptor holds a connected local sequenced-packet socket, as the
// layer's socket pair is.
bool IsChannel(int fd) {
    if (IntOption(fd, SOL_SOCKET, SO_DOMAIN) != AF_UNIX || IntOption(fd, SOL_SOCKET, SO_TYPE) != SOCK_SEQPACKET)
        return false;
    sockaddr_storage peer;
    socklen_t length = sizeof peer;
    return getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

bool Tell(int channel, int error, size_t sent) {
    ph::Answer answer;
    answer.error = error;
    answer.sent = error == 0 ? uint32_t(sent) : 0;
    for (;;) {
        if (send(channel, &answer, sizeof answer, MSG_NOSIGNAL) == ssize_t(sizeof answer)) return true;
        if (errno != EINTR) return false;
    }
}

// The helper's own socket: 0 and the descriptor, or the errno of the step
// that failed.
int OpenBound(int port, int* fd) {
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (s < 0) return errno;
    const int on = 1;
    sockaddr_in local;
    memset(&local, 0, sizeof local);
    local.sin_family = AF_INET;
    local.sin_port = htons(uint16_t(port));
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        const int error = errno;
        close(s);
        return error;
    }
    *fd = s;
    return 0;
}

bool MaySend(const ph::SendRequest& request, size_t length) {
    const uint8_t* a = request.address;
    const int port = (request.port[0] << 8) | request.port[1];
    return (a[0] & a[1] & a[2] & a[3]) == 0xFF && port == kDestinationPort && length <= kMaxDatagram &&
           (request.flags & ~kAllowedFlags) == 0;
}

// Carries out requests until the layer's end is closed; the exit status.
int Serve(int channel, int fd) {
    struct {
        ph::SendRequest request;
        unsigned char data[kMaxDatagram + 1];
    } message;
    for (;;) {
        iovec part = {&message, sizeof message};
        msghdr header;
        memset(&header, 0, sizeof header);
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        const ssize_t length = recvmsg(channel, &header, MSG_CMSG_CLOEXEC);
        if (length < 0 && errno == EINTR) continue;
        if (length <= 0) return 0;  // the layer's end is closed
        // Descriptors passed along are never installed (no room was given
        // for them), and a message that is not a request ends the helper.
        if (size_t(length) < sizeof message.request) return 0;
        const size_t size = size_t(length) - sizeof message.request;
        const bool whole = (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0;
        if (!whole || !MaySend(message.request, size)) {
            if (!Tell(channel, EACCES, 0)) return 0;
            continue;
        }
        sockaddr_in to;
        memset(&to, 0, sizeof to);
        to.sin_family = AF_INET;
        memcpy(&to.sin_port, message.request.port, sizeof to.sin_port);
        memcpy(&to.sin_addr.s_addr, message.request.address, sizeof to.sin_addr.s_addr);
        size_t sent = 0;
        const int error = ws::posix::SendDatagram(fd, message.data, size, message.request.flags, to, &sent);
        if (!Tell(channel, error, sent)) return 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* name = argc > 0 ? argv[0] : nullptr;
    if (argc != 2) return Usage(name);
    const int port = ParsePort(argv[1]);
    if (port < 0 || !PortAllowed(port)) return Usage(name);
    const int channel = ph::kChannelDescriptor;
    if (!IsChannel(channel)) return Usage(name);

    int fd = -1;
    const int error = OpenBound(port, &fd);
    if (!Tell(channel, error, 0) || error != 0) return 0;
    return Serve(channel, fd);
}
