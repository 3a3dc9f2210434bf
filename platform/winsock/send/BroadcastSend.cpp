// One datagram on the wire (BroadcastSend.h). A limited broadcast goes out
// of each broadcast interface in turn: IP_UNICAST_IF (the interface index in
// network byte order) names the interface the kernel sends it by, also one
// without an IPv4 address of its own, and needs no privilege; the socket's
// own value is put back afterwards.
//
// Reading the link table costs tens of microseconds, several times one
// send, so the interfaces read for a socket's first limited broadcast serve
// the next ones of the same burst: the list is kept per thread for one socket
// and read again for another socket, once it is older than kListLifetimeNs,
// and when an interface on it has gone. A Configure makes a new socket, so
// each Configure sees the interfaces as they are when it starts.
#include "send/BroadcastSend.h"

#include "send/BroadcastInterfaces.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>

namespace ws::posix {

namespace {

constexpr int kListCapacity = 32;  // more interfaces than this are read at each send
constexpr long long kListLifetimeNs = 1000000000LL;

// The broadcast interfaces as read for one socket (its descriptor and inode).
struct InterfaceList {
    bool valid;
    int fd;
    dev_t device;
    ino_t inode;
    long long readAtNs;
    int count;
    int indices[kListCapacity];
};

// Zero-initialised, no constructor: nothing runs before main.
thread_local InterfaceList tList;

struct Send {
    int fd;
    const void* data;
    size_t length;
    int flags;
    const sockaddr_in* to;
    int interfaces;  // interfaces sent on (or refused)
    int firstError;  // errno of the first refusal, 0 while none
    bool gone;       // an interface of the list is gone
    size_t sent;     // bytes of the last send taken
};

long long MonotonicNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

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
    if (error == ENODEV) {  // gone since the table was read
        send.gone = true;
        return 0;
    }
    ++send.interfaces;
    if (error == 0) error = PlainSend(send.fd, send.data, send.length, send.flags, *send.to, &send.sent);
    if (error != 0 && send.firstError == 0) send.firstError = error;
    return 0;
}

int AddToList(void* context, int index) {
    InterfaceList& list = *static_cast<InterfaceList*>(context);
    if (list.count == kListCapacity) {
        list.valid = false;
        return 1;
    }
    list.indices[list.count++] = index;
    return 0;
}

// The list for the socket, read afresh where it is not the socket's or is
// old; false when it cannot be had (too many interfaces, or the table could
// not be read: the error in *tableError).
bool ListFor(int fd, const struct stat& socketFile, int* tableError) {
    InterfaceList& list = tList;
    const long long now = MonotonicNs();
    if (list.valid && list.fd == fd && list.device == socketFile.st_dev && list.inode == socketFile.st_ino &&
        now - list.readAtNs < kListLifetimeNs)
        return true;
    list.valid = true;
    list.fd = fd;
    list.device = socketFile.st_dev;
    list.inode = socketFile.st_ino;
    list.readAtNs = now;
    list.count = 0;
    *tableError = ForEachBroadcastInterface(AddToList, &list);
    if (*tableError != 0) list.valid = false;
    return list.valid;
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
    struct stat socketFile;
    if (getsockopt(fd, IPPROTO_IP, IP_UNICAST_IF, &original, &originalLength) != 0 || fstat(fd, &socketFile) != 0)
        return PlainSend(fd, data, length, flags, to, sent);

    Send send = {fd, data, length, flags, &to, 0, 0, false, 0};
    int tableError = 0;
    if (ListFor(fd, socketFile, &tableError)) {
        for (int i = 0; i < tList.count; ++i) SendOnInterface(&send, tList.indices[i]);
        if (send.gone) tList.valid = false;
    } else if (tableError == 0) {
        // More interfaces than the list holds: sent on while the table is read.
        tableError = ForEachBroadcastInterface(SendOnInterface, &send);
    }
    if (send.interfaces > 0) setsockopt(fd, IPPROTO_IP, IP_UNICAST_IF, &original, originalLength);
    // A table that could not be read fails the send: the routing table would
    // pick one interface of several.
    if (send.firstError != 0) return send.firstError;
    if (tableError != 0) return tableError;
    if (send.interfaces == 0) return PlainSend(fd, data, length, flags, to, sent);
    *sent = send.sent;
    return 0;
}

}  // namespace ws::posix
