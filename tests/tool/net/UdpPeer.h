// A plain UDP socket of the host's own socket interface, for the other end of
// an exchange in a test: a fake unit, a sender of stray datagrams, a
// listener on the BOOTP client port, or a holder of a port.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nettest {

struct Datagram {
    std::vector<unsigned char> bytes;
    std::string fromAddress;  // dotted
    std::uint16_t fromPort;
};

class UdpPeer {
public:
    // Binds to the dotted address and port (0: any free port).
    UdpPeer(const char* address, std::uint16_t port);
    ~UdpPeer();
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    bool ok() const { return m_fd >= 0; }
    const std::string& error() const { return m_error; }  // why it could not bind
    std::uint16_t port() const { return m_port; }

    bool SendTo(const char* address, std::uint16_t port, std::span<const unsigned char> bytes);
    // Waits up to waitMs for one datagram; none when nothing came.
    std::optional<Datagram> Receive(int waitMs);

private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
    std::string m_error;
};

// Returns once every datagram that this process has sent over loopback so far
// has reached its receiving socket (needs the single CPU of kNetwork, or a
// quiet host). False when the check itself could not be made.
bool WaitForLoopbackDelivery();

// How long WaitForLoopbackDelivery waits for its marker datagram; each
// platform's UdpPeer gives its own. Only reached when the datagram never comes.
extern const int kLoopbackDeliveryWaitMs;

}  // namespace nettest
