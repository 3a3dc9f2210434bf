// Plain UDP sockets of the system, the other ends of the probe in the probe
// fuzz target: senders of arbitrary datagrams on 127.0.0.x, one of which is
// the unit's SNMP port. No sockets-layer names here, so that the system's
// socket header stays in LoopbackPeers.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

class Peer {
public:
    // Binds to 127.0.0.<host>:<port>; ok() tells whether it could.
    Peer(int host, std::uint16_t port);
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool ok() const { return m_fd >= 0; }
    const std::string& error() const { return m_error; }
    int host() const { return m_host; }
    std::uint16_t port() const { return m_port; }

    bool SendTo(int host, std::uint16_t port, const std::vector<std::uint8_t>& bytes) const;
    // Takes every datagram queued for this socket; how many there were.
    int Drain() const;
    // Waits up to waitMs for a datagram to be queued.
    bool WaitForDatagram(int waitMs) const;

private:
    int m_fd = -1;
    int m_host;
    std::uint16_t m_port;
    std::string m_error;
};

// Returns once every datagram this process sent over loopback so far has
// reached its socket (the process stays on one CPU); false if it could not
// tell.
bool WaitForLoopbackDelivery();

// Gives a socket a receive buffer of at least `bytes`, past the system's
// ceiling where the process may; the size it got.
int RaiseReceiveBuffer(int fd, int bytes);

// Datagrams that the network namespace dropped for a full receive buffer.
long ReceiveBufferDrops();

}  // namespace loopback
