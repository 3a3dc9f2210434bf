// The Windows Sockets calls on Windows: each goes to the system's own Windows
// Sockets (SystemSockets.h), with the layer's test seams around it: every
// call is recorded, a failure a test scheduled is given instead of the
// system's answer, and the start count counts the start-ups made here.
//
// A limited broadcast from a socket bound to every address goes out on every
// broadcast interface, as on POSIX (BroadcastSend.cpp). The system decides
// everything else: which calls it refuses before
// WSAStartup, what a 0.0.0.0 destination or an oversize datagram gives, and
// every error code. Two things are the layer's own, as on every target:
// - the last error is kept per thread by the layer, set from the system's at
//   the moment a call fails (or from the scheduled failure). The system keeps
//   its value in the thread's general last-error slot, which the window
//   system's calls overwrite; the tool shows a message box between a failed
//   call and the box that names its error, and that box must still name it.
// - after a failed WSAStartup the last error is the code it returned.
//
// Order in each call: while the layer counts no start-up, the call goes to
// the system without taking a scheduled failure (the system refuses it, as
// the POSIX target refuses it first); then a scheduled failure; then the
// system.
#include "../src/Outcome.h"
#include "../src/Registry.h"
#include "SystemSockets.h"

#include <optional>

namespace ws::inline api {

namespace {

using detail::Fail;
using detail::Outcome;
using detail::Succeed;
using testing::Call;

thread_local int lastError = 0;

// The system's answer as an outcome: failing results carry the system's
// error code.
Outcome FromSystem(int result) {
    if (result == SOCKET_ERROR) return Fail(system::LastError());
    return Succeed(result);
}

std::optional<int> Injected(Call call) {
    if (detail::StartCount() == 0) return std::nullopt;
    return detail::TakeInjectedFailure(call);
}

template <class SystemCall>
int Forward(Call call, SOCKET s, SystemCall systemCall) {
    const Outcome outcome = [&]() -> Outcome {
        if (const auto injected = Injected(call)) return Fail(*injected);
        return FromSystem(systemCall());
    }();
    return detail::Finish(call, s, outcome);
}

}  // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data) {
    const int code = [&] {
        if (const auto injected = detail::TakeInjectedFailure(Call::WSAStartup)) return *injected;
        const int result = system::Startup(versionRequested, data);
        if (result == 0) detail::AddStart();
        return result;
    }();
    detail::Finish(Call::WSAStartup, INVALID_SOCKET, {code, code});
    return code;
}

int WSACleanup() {
    const Outcome outcome = [&]() -> Outcome {
        if (const auto injected = Injected(Call::WSACleanup)) return Fail(*injected);
        const Outcome answer = FromSystem(system::Cleanup());
        if (answer.error == 0) detail::ReleaseStart();
        return answer;
    }();
    return detail::Finish(Call::WSACleanup, INVALID_SOCKET, outcome);
}

int WSAGetLastError() { return lastError; }

void WSASetLastError(int error) {
    lastError = error;
    system::SetLastError(error);
}

SOCKET socket(int af, int type, int protocol) {
    SOCKET made = INVALID_SOCKET;
    const Outcome outcome = [&]() -> Outcome {
        if (const auto injected = Injected(Call::socket)) return Fail(*injected);
        made = system::OpenSocket(af, type, protocol);
        if (made == INVALID_SOCKET) return Fail(system::LastError());
        return Succeed();
    }();
    detail::Finish(Call::socket, made, outcome);
    return made;
}

int closesocket(SOCKET s) {
    return Forward(Call::closesocket, s, [&] { return system::CloseSocket(s); });
}

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
    return Forward(Call::setsockopt, s, [&] { return system::SetOption(s, level, optname, optval, optlen); });
}

int ioctlsocket(SOCKET s, long cmd, u_long* argp) {
    return Forward(Call::ioctlsocket, s, [&] { return system::Control(s, cmd, argp); });
}

int bind(SOCKET s, const sockaddr* name, int namelen) {
    return Forward(Call::bind, s, [&] { return system::Bind(s, name, namelen); });
}

int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen) {
    return Forward(Call::sendto, s, [&] { return system::SendDatagram(s, buf, len, flags, to, tolen); });
}

int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen) {
    return Forward(Call::recvfrom, s, [&] { return system::ReceiveFrom(s, buf, len, flags, from, fromlen); });
}

int getsockname(SOCKET s, sockaddr* name, int* namelen) {
    return Forward(Call::getsockname, s, [&] { return system::LocalName(s, name, namelen); });
}

u_short htons(u_short v) { return system::HostToNetwork16(v); }
u_short ntohs(u_short v) { return system::NetworkToHost16(v); }
u_long htonl(u_long v) { return system::HostToNetwork32(v); }
u_long ntohl(u_long v) { return system::NetworkToHost32(v); }

}  // namespace ws::inline api
