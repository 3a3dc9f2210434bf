// WaitForLoopbackDelivery on either platform's UdpPeer: a marker datagram
// sent over loopback now arrives after every datagram sent before it.
#include "UdpPeer.h"

namespace nettest {

bool WaitForLoopbackDelivery() {
    UdpPeer receiver("127.0.0.1", 0);
    UdpPeer sender("127.0.0.1", 0);
    if (!receiver.ok() || !sender.ok()) return false;
    const unsigned char marker[] = {'m'};
    if (!sender.SendTo("127.0.0.1", receiver.port(), marker)) return false;
    return receiver.Receive(kLoopbackDeliveryWaitMs).has_value();
}

}  // namespace nettest
