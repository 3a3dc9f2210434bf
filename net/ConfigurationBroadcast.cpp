#include "net/ConfigurationBroadcast.h"

#include "net/MessageTexts.h"
#include "net/SocketLadder.h"

namespace bootp {

int BroadcastReply(net::Reporter& reporter, const std::function<void()>& buildReply,
                   std::span<const unsigned char, kReplySize> packet) {
    SOCKET s;
    net::SocketLadder ladder(reporter, s);
    if (!ladder.StartUp() || !ladder.OpenSocket() || !ladder.EnableBroadcast() ||
        !ladder.Bind(net::InetAddress(kServerPort, INADDR_ANY)))
        return -1;

    const sockaddr_in destination = net::InetAddress(kClientPort, kBroadcastAddress);
    buildReply();

    for (int send = 0; send < kSendCount; ++send) {
        if (sendto(s, reinterpret_cast<const char*>(packet.data()), int(packet.size()), net::kSendFlags,
                   reinterpret_cast<const sockaddr*>(&destination), net::kSocketAddressLength) == SOCKET_ERROR) {
            net::ReportFailedStep(reporter, net_text::kSendtoFailure);
        }
    }

    net::ReleaseSocket(s);
    return 0;
}

}  // namespace bootp
