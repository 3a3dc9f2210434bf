// The port helper: the one program of the tool that may hold the right to
// bind ports below the unprivileged range (cap_net_bind_service). It grants
// what the parameters dialog grants and no more. It binds a UDP socket of its
// own to 0.0.0.0 on the BOOTP server port (no address or port sharing, no
// device binding) and sends on it, for the sockets layer that started it, the
// tool's own BOOTP reply (ToolsReply.h) to the client port of the limited
// broadcast address, as the layer sends a datagram (send/BroadcastSend.h);
// any other request is answered with EACCES and nothing is sent. It holds the
// port only while it is used (Lifetime.h). It never reads its socket, so
// nothing that arrives on the port reaches anyone.
//
// It closes every descriptor it inherited above its channel before anything
// else, reads no environment, loads nothing, opens nothing but its socket,
// and writes nothing but its usage line when it is called otherwise than by
// the layer (helperclient/PortHelperProtocol.h); it needs only the C library.
#include "porthelper/Lifetime.h"
#include "porthelper/ToolsReply.h"

#include "helperclient/PortHelperProtocol.h"
#include "net/BootpReply.h"
#include "send/BroadcastSend.h"

#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

namespace ph = ws::porthelper;

constexpr int kBoundPort = bootp::kServerPortNumber;
constexpr int kDestinationPort = bootp::kClientPortNumber;
// Room for one byte more than the reply, so that a longer request is seen.
constexpr size_t kLargestRequest = bootp::kReplySize + 1;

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

// Never waits: the layer reads each answer before its next request, so an
// answer that finds no room goes to a peer that is not the layer, and the
// helper ends.
bool Tell(int channel, int error, size_t sent) {
    ph::Answer answer;
    answer.error = error;
    answer.sent = error == 0 ? uint32_t(sent) : 0;
    for (;;) {
        if (send(channel, &answer, sizeof answer, MSG_NOSIGNAL | MSG_DONTWAIT) == ssize_t(sizeof answer)) return true;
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

// The tool's reply, to the client port of the limited broadcast address,
// with the flags the tool sends with (none).
bool MaySend(const ph::SendRequest& request, const unsigned char* datagram, size_t length) {
    const uint8_t* a = request.address;
    const int port = (request.port[0] << 8) | request.port[1];
    return (a[0] & a[1] & a[2] & a[3]) == 0xFF && port == kDestinationPort && request.flags == 0 &&
           porthelper::IsToolsReply(datagram, length);
}

long long MonotonicMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

enum class Served { Answered, Ended };

// Reads one message and carries it out. Ended when the layer's end is closed
// (or shut, once the queue is read) or the message is no request.
Served ServeOne(int channel, int fd, int flags) {
    struct {
        ph::SendRequest request;
        unsigned char data[kLargestRequest];
    } message;
    for (;;) {
        iovec part = {&message, sizeof message};
        msghdr header;
        memset(&header, 0, sizeof header);
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        const ssize_t length = recvmsg(channel, &header, MSG_CMSG_CLOEXEC | flags);
        if (length < 0 && errno == EINTR) continue;
        if (length <= 0) return Served::Ended;
        // Descriptors passed along are never installed (no room was given
        // for them), and a message that is not a request ends the helper.
        if (size_t(length) < sizeof message.request) return Served::Ended;
        const size_t size = size_t(length) - sizeof message.request;
        const bool whole = (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0;
        if (!whole || !MaySend(message.request, message.data, size))
            return Tell(channel, EACCES, 0) ? Served::Answered : Served::Ended;
        sockaddr_in to;
        memset(&to, 0, sizeof to);
        to.sin_family = AF_INET;
        memcpy(&to.sin_port, message.request.port, sizeof to.sin_port);
        memcpy(&to.sin_addr.s_addr, message.request.address, sizeof to.sin_addr.s_addr);
        size_t sent = 0;
        const int error = ws::posix::SendDatagram(fd, message.data, size, 0, to, &sent);
        return Tell(channel, error, sent) ? Served::Answered : Served::Ended;
    }
}

// Carries out requests until the layer's end is closed or the helper's time
// is up: then its end is shut, so that the layer's next request fails at
// once and goes to a new helper, and the requests already written are
// answered before it ends.
void Serve(int channel, int fd) {
    const long long started = MonotonicMs();
    long long lastRequest = started;
    for (;;) {
        long long end = lastRequest + porthelper::kIdleMs;
        if (end > started + porthelper::kLifetimeMs) end = started + porthelper::kLifetimeMs;
        const long long left = end - MonotonicMs();
        if (left <= 0) break;
        pollfd entry = {channel, POLLIN, 0};
        const int ready = poll(&entry, 1, int(left));
        if (ready < 0 && errno != EINTR) return;
        if (ready <= 0) continue;
        if (ServeOne(channel, fd, 0) == Served::Ended) return;
        lastRequest = MonotonicMs();
    }
    shutdown(channel, SHUT_RD);
    while (ServeOne(channel, fd, MSG_DONTWAIT) == Served::Answered) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    close_range(ph::kChannelDescriptor + 1, ~0U, 0);

    const char* name = argc > 0 ? argv[0] : nullptr;
    if (argc != 2) return Usage(name);
    const int port = ParsePort(argv[1]);
    const int channel = ph::kChannelDescriptor;
    if (port < 0 || !IsChannel(channel)) return Usage(name);
    if (port != kBoundPort) {
        Tell(channel, EACCES, 0);
        return 0;
    }

    int fd = -1;
    const int error = OpenBound(port, &fd);
    if (!Tell(channel, error, 0) || error != 0) return 0;
    Serve(channel, fd);
    return 0;
}
