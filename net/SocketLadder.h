// The steps both commands climb to a bound UDP socket: Windows Sockets 1.1
// start-up, a datagram socket, its options, the bind. A failed step is
// reported (the box naming the step, then the socket error box) and what was
// acquired is released on the spot: the socket first, then the start-up.
#pragma once

#include "net/Reporter.h"

#include <winsock/Winsock.h>

namespace net {

inline constexpr ws::WORD kWinsockVersion = ws::MAKEWORD(1, 1);
static_assert(kWinsockVersion == 0x0101);

// The length passed with every socket address.
inline constexpr int kSocketAddressLength = int(sizeof(ws::sockaddr_in));
static_assert(kSocketAddressLength == 16);

// The flags of every send.
inline constexpr int kSendFlags = 0;

// The value that turns SO_BROADCAST and FIONBIO on; 4 bytes.
inline constexpr int kOptionOn = 1;
static_assert(sizeof(kOptionOn) == 4);

// Each step returns true when it succeeded; false when it failed, was
// reported and everything was released.
class SocketLadder {
public:
    // `socket` is the caller's: INVALID_SOCKET from here on whenever no
    // socket is open, the open socket once OpenSocket succeeded.
    SocketLadder(Reporter& reporter, ws::SOCKET& socket);

    bool StartUp();
    bool OpenSocket();
    bool EnableBroadcast();
    bool MakeNonBlocking();
    bool Bind(const ws::sockaddr_in& local);

    // A later step of the caller's own failed: report it, release all.
    void GiveUp(const char* stepText);

private:
    Reporter& m_reporter;
    ws::SOCKET& m_socket;
};

// Closes the socket, marks it INVALID_SOCKET and ends the start-up.
void ReleaseSocket(ws::SOCKET& socket);

// An IPv4 socket address; the padding is zero.
ws::sockaddr_in InetAddress(ws::u_short port, ws::u_long address);

}  // namespace net
