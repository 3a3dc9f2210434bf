// errno -> Windows Sockets code, for every errno that socket, setsockopt,
// fcntl, ioctl, bind, getsockname, sendto, recvfrom and close can return.
//
// Berkeley names map to the code of the same name. The choices where POSIX
// has no counterpart of the same name:
//   EPERM            -> WSAEACCES   a packet filter or security module refused
//   ENFILE           -> WSAEMFILE   no descriptor left, system-wide
//   EAGAIN           -> WSAEWOULDBLOCK
//   EBADF            -> WSAENOTSOCK the handle is no open socket
//   ENOMEM           -> WSAENOBUFS  no memory for the buffers
//   ENOSPC, EDQUOT   -> WSAENOBUFS  no room left (close may report them)
//   ENOTTY           -> WSAEINVAL   a control command the socket does not know
//   EPIPE            -> WSAESHUTDOWN the socket can no longer send
//   ENODEV, ENXIO,
//   ENONET, EIO      -> WSAENETDOWN the device or the network subsystem failed
//   anything else    -> WSAENETDOWN
#include "rules/ErrnoTable.h"

#include <winsock/Winsock.h>

#include <cerrno>
#include <iterator>

namespace ws::posix {

namespace {

constexpr ErrnoEntry kTable[] = {
    {EINTR, WSAEINTR},
    {EACCES, WSAEACCES},
    {EPERM, WSAEACCES},
    {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},
    {ENOTTY, WSAEINVAL},
    {EMFILE, WSAEMFILE},
    {ENFILE, WSAEMFILE},
    {EWOULDBLOCK, WSAEWOULDBLOCK},
#if EAGAIN != EWOULDBLOCK
    {EAGAIN, WSAEWOULDBLOCK},
#endif
    {EINPROGRESS, WSAEINPROGRESS},
    {EALREADY, WSAEALREADY},
    {ENOTSOCK, WSAENOTSOCK},
    {EBADF, WSAENOTSOCK},
    {EDESTADDRREQ, WSAEDESTADDRREQ},
    {EMSGSIZE, WSAEMSGSIZE},
    {EPROTOTYPE, WSAEPROTOTYPE},
    {ENOPROTOOPT, WSAENOPROTOOPT},
    {EPROTONOSUPPORT, WSAEPROTONOSUPPORT},
    {ESOCKTNOSUPPORT, WSAESOCKTNOSUPPORT},
    {EOPNOTSUPP, WSAEOPNOTSUPP},
#if ENOTSUP != EOPNOTSUPP
    {ENOTSUP, WSAEOPNOTSUPP},
#endif
    {EPFNOSUPPORT, WSAEPFNOSUPPORT},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENODEV, WSAENETDOWN},
    {ENXIO, WSAENETDOWN},
    {ENONET, WSAENETDOWN},
    {EIO, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ENETRESET, WSAENETRESET},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},
    {ENOMEM, WSAENOBUFS},
    {ENOSPC, WSAENOBUFS},
    {EDQUOT, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {ESHUTDOWN, WSAESHUTDOWN},
    {EPIPE, WSAESHUTDOWN},
    {ETOOMANYREFS, WSAETOOMANYREFS},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {ELOOP, WSAELOOP},
    {ENAMETOOLONG, WSAENAMETOOLONG},
    {EHOSTDOWN, WSAEHOSTDOWN},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
};

constexpr int kUnlistedCode = WSAENETDOWN;

// Each errno appears once, so the table reads the same whichever entry wins.
constexpr bool EachErrnoOnce() {
    for (std::size_t i = 0; i < std::size(kTable); ++i)
        for (std::size_t j = i + 1; j < std::size(kTable); ++j)
            if (kTable[i].systemError == kTable[j].systemError) return false;
    return true;
}
static_assert(EachErrnoOnce());

}  // namespace

const ErrnoEntry* ErrnoEntries(int* count) {
    *count = int(std::size(kTable));
    return kTable;
}

int CodeForErrno(int systemError) {
    for (const ErrnoEntry& entry : kTable)
        if (entry.systemError == systemError) return entry.code;
    return kUnlistedCode;
}

}  // namespace ws::posix
