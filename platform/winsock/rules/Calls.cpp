// The socket calls of Windows Sockets 1.1 on POSIX sockets (Calls.h), with
// the Windows Sockets meanings where POSIX differs:
// - while the start count is 0 every call fails with WSANOTINITIALISED;
// - a handle that is not a socket of this layer fails with WSAENOTSOCK and is
//   never handed to the system;
// - addresses are the 16-byte sockaddr_in of Windows Sockets; a shorter
//   length fails with WSAEFAULT, another family with WSAEAFNOSUPPORT;
// - a datagram to 0.0.0.0 is refused with WSAEADDRNOTAVAIL;
// - a datagram larger than the receive buffer fills the buffer and fails with
//   WSAEMSGSIZE, the sender's address filled in;
// - a datagram socket's bind to 0.0.0.0 on a privileged port that the system
//   refuses is made by the port helper where one is installed (PortHelper.h),
//   and the socket then answers as the helper's bound socket would
//   (HelperSocket.h);
// - system failures are translated by the errno table.
//
// Order of the checks in each call: the start count, then the handle, then
// the arguments, then the system.
#include "rules/Calls.h"

#include "helperclient/HelperSocket.h"
#include "helperclient/PortHelper.h"
#include "posix/PosixSockets.h"
#include "rules/Closing.h"
#include "rules/ErrnoTable.h"
#include "rules/Outcome.h"
#include "rules/Registry.h"

#include <cstring>
#include <optional>

namespace ws::calls {

namespace {

using detail::Fail;
using detail::Outcome;
using detail::Succeed;
using posix::SocketKind;

constexpr int kAddressLength = int(sizeof(sockaddr_in));

Outcome FromSystem(int systemError, int result = 0) {
    return systemError != 0 ? Fail(posix::CodeForErrno(systemError)) : Succeed(result);
}

// The steps that every call on an existing socket shares, then `body`.
template <class Body>
int OnSocket(SOCKET s, Body body) {
    const Outcome outcome = [&]() -> Outcome {
        if (detail::StartCount() == 0) return Fail(WSANOTINITIALISED);
        const std::optional<SocketKind> kind = detail::FindSocket(s);
        if (!kind) return Fail(WSAENOTSOCK);
        return body(int(s), *kind);
    }();
    return detail::Finish(outcome);
}

// A caller's address: 0 and the endpoint, or the error code.
int ReadEndpoint(const sockaddr* name, int namelen, posix::Endpoint* endpoint) {
    if (name == nullptr || namelen < kAddressLength) return WSAEFAULT;
    sockaddr_in address;
    std::memcpy(&address, name, sizeof address);
    if (address.sin_family != AF_INET) return WSAEAFNOSUPPORT;
    std::memcpy(endpoint->port, &address.sin_port, sizeof endpoint->port);
    std::memcpy(endpoint->address, &address.sin_addr.s_addr, sizeof endpoint->address);
    return 0;
}

void WriteEndpoint(const posix::Endpoint& endpoint, sockaddr* name, int* namelen) {
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    std::memcpy(&address.sin_port, endpoint.port, sizeof endpoint.port);
    std::memcpy(&address.sin_addr.s_addr, endpoint.address, sizeof endpoint.address);
    std::memcpy(name, &address, sizeof address);
    *namelen = kAddressLength;
}

bool IsAnyAddress(const posix::Endpoint& endpoint) {
    return (endpoint.address[0] | endpoint.address[1] | endpoint.address[2] | endpoint.address[3]) == 0;
}

// The flags a call allows; any other bit is refused.
std::optional<posix::MessageFlags> ReadFlags(int flags, int allowed) {
    if ((flags & ~allowed) != 0) return std::nullopt;
    posix::MessageFlags read;
    read.outOfBand = (flags & MSG_OOB) != 0;
    read.peek = (flags & MSG_PEEK) != 0;
    read.dontRoute = (flags & MSG_DONTROUTE) != 0;
    return read;
}

bool ValidBuffer(const void* buffer, int length) { return length >= 0 && (buffer != nullptr || length == 0); }

}  // namespace

SOCKET socket(int af, int type, int protocol) {
    SOCKET made = INVALID_SOCKET;
    const Outcome outcome = [&]() -> Outcome {
        if (detail::StartCount() == 0) return Fail(WSANOTINITIALISED);
        if (af != AF_INET) return Fail(WSAEAFNOSUPPORT);
        SocketKind kind;
        if (type == SOCK_DGRAM) {
            kind = SocketKind::Datagram;
        } else if (type == SOCK_STREAM) {
            kind = SocketKind::Stream;
        } else {
            return Fail(WSAESOCKTNOSUPPORT);
        }
        int fd = -1;
        if (const int error = posix::OpenSocket(kind, protocol, &fd)) return FromSystem(error);
        detail::AddSocket(fd, kind);
        made = SOCKET(fd);
        return Succeed();
    }();
    detail::Finish(outcome);
    return made;
}

int closesocket(SOCKET s) {
    return OnSocket(s, [&](int fd, SocketKind) -> Outcome {
        if (!detail::TakeSocket(s)) return Fail(WSAENOTSOCK);  // closed meanwhile by another thread
        return FromSystem(detail::CloseAnySocket(fd));
    });
}

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
    return OnSocket(s, [&](int fd, SocketKind) -> Outcome {
        if (level != SOL_SOCKET) return Fail(WSAEINVAL);
        posix::Option option;
        if (optname == SO_BROADCAST) {
            option = posix::Option::Broadcast;
        } else if (optname == SO_RCVBUF) {
            option = posix::Option::ReceiveBuffer;
        } else {
            return Fail(WSAENOPROTOOPT);
        }
        int value = 0;
        if (optval == nullptr || optlen < int(sizeof value)) return Fail(WSAEFAULT);
        std::memcpy(&value, optval, sizeof value);
        return FromSystem(posix::SetIntOption(fd, option, value));
    });
}

int ioctlsocket(SOCKET s, long cmd, u_long* argp) {
    return OnSocket(s, [&](int fd, SocketKind) -> Outcome {
        if (argp == nullptr) return Fail(WSAEFAULT);
        if (cmd == FIONBIO) return FromSystem(posix::SetNonBlocking(fd, *argp != 0));
        if (cmd == FIONREAD) {
            int pending = 0;
            if (const int error = posix::PendingBytes(fd, &pending)) return FromSystem(error);
            *argp = u_long(pending);
            return Succeed();
        }
        return Fail(WSAEINVAL);
    });
}

int bind(SOCKET s, const sockaddr* name, int namelen) {
    return OnSocket(s, [&](int fd, SocketKind kind) -> Outcome {
        posix::Endpoint local;
        if (const int error = ReadEndpoint(name, namelen, &local)) return Fail(error);
        if (posix::IsHelperSocket(fd)) return Fail(WSAEINVAL);  // bound already
        int error = posix::Bind(fd, local);
        if (kind == SocketKind::Datagram) error = posix::BindThroughHelper(fd, local, error);
        return FromSystem(error);
    });
}

int getsockname(SOCKET s, sockaddr* name, int* namelen) {
    return OnSocket(s, [&](int fd, SocketKind) -> Outcome {
        if (name == nullptr || namelen == nullptr || *namelen < kAddressLength) return Fail(WSAEFAULT);
        posix::Endpoint local;
        if (!posix::IsHelperSocket(fd, &local))
            if (const int error = posix::LocalEndpoint(fd, &local)) return FromSystem(error);
        if ((local.port[0] | local.port[1]) == 0) return Fail(WSAEINVAL);  // not bound yet
        WriteEndpoint(local, name, namelen);
        return Succeed();
    });
}

int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen) {
    return OnSocket(s, [&](int fd, SocketKind kind) -> Outcome {
        if (!ValidBuffer(buf, len)) return Fail(WSAEFAULT);
        const std::optional<posix::MessageFlags> sendFlags = ReadFlags(flags, MSG_OOB | MSG_DONTROUTE);
        if (!sendFlags) return Fail(WSAEOPNOTSUPP);
        // A stream socket sends to its peer; its destination is not looked at.
        posix::Endpoint destination;
        const bool hasDestination = kind == SocketKind::Datagram && to != nullptr;
        if (hasDestination) {
            if (const int error = ReadEndpoint(to, tolen, &destination)) return Fail(error);
            if (IsAnyAddress(destination)) return Fail(WSAEADDRNOTAVAIL);
        }
        std::size_t sent = 0;
        if (posix::IsHelperSocket(fd)) {
            // Never connected, as the helper's socket is not.
            if (!hasDestination) return Fail(WSAEDESTADDRREQ);
            const int error = posix::SendThroughHelper(fd, buf, std::size_t(len), posix::SystemFlags(*sendFlags),
                                                       destination, &sent);
            return FromSystem(error, int(sent));
        }
        const int error =
            posix::SendTo(fd, buf, std::size_t(len), *sendFlags, hasDestination ? &destination : nullptr, &sent);
        return FromSystem(error, int(sent));
    });
}

int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen) {
    return OnSocket(s, [&](int fd, SocketKind kind) -> Outcome {
        if (!ValidBuffer(buf, len)) return Fail(WSAEFAULT);
        if (from != nullptr && (fromlen == nullptr || *fromlen < kAddressLength)) return Fail(WSAEFAULT);
        const std::optional<posix::MessageFlags> receiveFlags = ReadFlags(flags, MSG_OOB | MSG_PEEK);
        if (!receiveFlags) return Fail(WSAEOPNOTSUPP);
        if (posix::IsHelperSocket(fd)) return FromSystem(posix::ReceiveOnHelperSocket(fd));
        const bool datagram = kind == SocketKind::Datagram;
        std::size_t fullLength = 0;
        posix::Endpoint sender;
        bool hasSender = false;
        if (const int error = posix::ReceiveFrom(fd, buf, std::size_t(len), *receiveFlags, datagram, &fullLength,
                                                 &sender, &hasSender)) {
            return FromSystem(error);
        }
        if (from != nullptr && hasSender) WriteEndpoint(sender, from, fromlen);
        if (datagram && fullLength > std::size_t(len)) return Fail(WSAEMSGSIZE);
        return Succeed(int(fullLength));
    });
}

}  // namespace ws::calls
