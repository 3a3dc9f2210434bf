// The unit's side of the Configure benchmark: a UDP socket opened inside the
// unit's network namespace on the BOOTP client port, which gives each
// datagram's kernel receive time.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Wall-clock nanoseconds (CLOCK_REALTIME), the clock of kernel receive times.
std::int64_t RealtimeNanoseconds();

class UnitReceiver {
public:
    UnitReceiver() = default;
    ~UnitReceiver();
    UnitReceiver(const UnitReceiver&) = delete;
    UnitReceiver& operator=(const UnitReceiver&) = delete;

    // Binds port `port` on every address of the namespace named `ns` (under
    // /run/netns); "" when done, else why not. Only a helper thread enters the
    // namespace; the caller's thread stays where it is.
    std::string Open(const std::string& ns, std::uint16_t port);

    // The receive times (RealtimeNanoseconds' clock) of up to `count`
    // datagrams of `size` bytes, waiting at most `limit` for each; fewer
    // when one did not come. Datagrams of another size are passed over.
    std::vector<std::int64_t> Receive(int count, std::size_t size, std::chrono::milliseconds limit);

    // Drops whatever is queued.
    void Drain();

private:
    int m_fd = -1;
};

}  // namespace bench
