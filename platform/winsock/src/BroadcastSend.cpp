// One datagram on the wire (BroadcastSend.h). A limited broadcast goes out
// of each broadcast interface in turn: IP_UNICAST_IF (the interface index in
// network byte order) names the interface the kernel sends it by, also one
// without an IPv4 address of its own, and needs no privilege; the socket's
// own value is put back afterwards.
#include "BroadcastSend.h"

#include "BroadcastInterfaces.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace ws::posix {

namespace {

struct Send {
    int fd;
    const void* data;
    size_t length;
    int flags;
    const sockaddr_in* to;
    int interfaces;   // interfaces visited
    int firstError;   // errno of the first refusal, 0 while none
    size_t sent;      // bytes of the last send taken
};

int PlainSend(int fd, const void* data, size_t length, int flags, const sockaddr_in& to, size_t* sent) {
    const ssize_t result = sendto(fd, data, length, flags, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (result < 0) return errno;
    *sent = size_t(result);
    return 0;
}

int SetOutgoingInterface(int fd, int index) {
    const uint32_t value = htonl(uint32_t(index));
    return setsockopt(fd, IPPROTO_IP, IP_UNICAST_IF, &value, sizeof value) == 0 ? 0 : errno;
}

int SendOnInterface(void* context, int index) {
    Send& send = *static_cast<Send*>(context);
    int error = SetOutgoingInterface(send.fd, index);
    if (error == ENODEV) return 0;  // gone since the table was read
    ++send.interfaces;
    if (error == 0) error = PlainSend(send.fd, send.data, send.length, send.flags, *send.to, &send.sent);
    if (error != 0 && send.firstError == 0) send.firstError = error;
    return 0;
}

bool BoundToEveryAddress(int fd) {
    sockaddr_in local;
    socklen_t length = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || length < sizeof local) return false;
    return local.sin_family == AF_INET && local.sin_addr.s_addr == htonl(INADDR_ANY);
}

}  // namespace

int SendDatagram(int fd, const void* data, size_t length, int systemFlags, const sockaddr_in& to, size_t* sent) {
    const int flags = systemFlags | MSG_NOSIGNAL;
    if (to.sin_addr.s_addr != htonl(INADDR_BROADCAST) || !BoundToEveryAddress(fd))
        return PlainSend(fd, data, length, flags, to, sent);

    // The socket's own choice, put back afterwards; a kernel without the
    // option cannot choose, and the datagram goes where the routes say.
    uint32_t original = 0;
    socklen_t originalLength = sizeof original;
    if (getsockopt(fd, IPPROTO_IP, IP_UNICAST_IF, &original, &originalLength) != 0)
        return PlainSend(fd, data, length, flags, to, sent);

    Send send = {fd, data, length, flags, &to, 0, 0, 0};
    const int tableError = ForEachBroadcastInterface(SendOnInterface, &send);
    if (send.interfaces > 0) setsockopt(fd, IPPROTO_IP, IP_UNICAST_IF, &original, originalLength);
    if (send.interfaces == 0) return PlainSend(fd, data, length, flags, to, sent);
    if (send.firstError == 0 && tableError != 0) return tableError;  // the interfaces after it were not reached
    if (send.firstError != 0) return send.firstError;
    *sent = send.sent;
    return 0;
}

}  // namespace ws::posix
