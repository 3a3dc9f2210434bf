#include "net/SocketErrorText.h"

#include <winsock/Winsock.h>

namespace net {

// Each name is followed by a colon, except that of WSAENOBUFS.
const std::array<SocketErrorName, 24> kSocketErrorNames{{
    {WSAEINTR, "WSAEINTR:"},
    {WSAEACCES, "WSAEACCES:"},
    {WSAEFAULT, "WSAEFAULT:"},
    {WSAEMFILE, "WSAEMFILE:"},
    {WSAEWOULDBLOCK, "WSAEWOULDBLOCK:"},
    {WSAEINPROGRESS, "WSAEINPROGRESS:"},
    {WSAENOTSOCK, "WSAENOTSOCK:"},
    {WSAEDESTADDRREQ, "WSAEDESTADDRREQ:"},
    {WSAEMSGSIZE, "WSAEMSGSIZE:"},
    {WSAEPROTOTYPE, "WSAEPROTOTYPE:"},
    {WSAEPROTONOSUPPORT, "WSAEPROTONOSUPPORT:"},
    {WSAESOCKTNOSUPPORT, "WSAESOCKTNOSUPPORT:"},
    {WSAEOPNOTSUPP, "WSAEOPNOTSUPP:"},
    {WSAEAFNOSUPPORT, "WSAEAFNOSUPPORT:"},
    {WSAEADDRNOTAVAIL, "WSAEADDRNOTAVAIL:"},
    {WSAENETDOWN, "WSAENETDOWN:"},
    {WSAENETUNREACH, "WSAENETUNREACH:"},
    {WSAENETRESET, "WSAENETRESET:"},
    {WSAECONNABORTED, "WSAECONNABORTED:"},
    {WSAECONNRESET, "WSAECONNRESET:"},
    {WSAENOBUFS, "WSAENOBUFS"},
    {WSAENOTCONN, "WSAENOTCONN:"},
    {WSAESHUTDOWN, "WSAESHUTDOWN:"},
    {WSANOTINITIALISED, "WSANOTINITIALISED:"},
}};

const char* SocketErrorText(int code) {
    for (const SocketErrorName& name : kSocketErrorNames) {
        if (name.code == code) return name.text;
    }
    return kUnrecognizedError;
}

}  // namespace net
