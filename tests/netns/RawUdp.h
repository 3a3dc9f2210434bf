// Plain POSIX UDP sockets for the harness's own checks: a peer that is not the
// tool's code, to prove the private network carries what the tests rely on.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace netns {

class RawUdp {
public:
    // Bound to address:port ("0.0.0.0" for any), and to one interface when
    // `device` names one (root only); Error() tells why not.
    RawUdp(const std::string& address, std::uint16_t port, bool broadcast = false, const std::string& device = "");
    ~RawUdp();
    RawUdp(const RawUdp&) = delete;
    RawUdp& operator=(const RawUdp&) = delete;

    const std::string& Error() const { return m_error; }

    // 0 on success, else the errno of the failed send.
    int SendTo(const std::string& address, std::uint16_t port, const std::vector<unsigned char>& bytes);

    struct Datagram {
        std::string fromAddress;
        std::uint16_t fromPort;
        std::vector<unsigned char> bytes;
    };
    std::optional<Datagram> Receive(std::chrono::milliseconds limit);

private:
    int m_fd = -1;
    std::string m_error;
};

}  // namespace netns
