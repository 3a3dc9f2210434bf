#include "net/ProbeExchange.h"

#include "net/MessageTexts.h"
#include "net/ProbeRequest.h"
#include "net/SocketLadder.h"

#include <cstring>

namespace snmp {

int SendProbe(net::Reporter& reporter, const std::function<void()>& buildRequest, ws::SOCKET& socket,
              ws::sockaddr_in& local, ws::sockaddr_in& target, ws::u_long unitAddress,
              std::span<const unsigned char> packet) {
    net::SocketLadder ladder(reporter, socket);
    if (!ladder.StartUp() || !ladder.OpenSocket() || !ladder.EnableBroadcast() || !ladder.MakeNonBlocking()) return -1;
    local = net::InetAddress(kProbeLocalPort, INADDR_ANY);
    if (!ladder.Bind(local)) return -1;
    target = net::InetAddress(kAgentPort, unitAddress);

    buildRequest();
    const std::span<const unsigned char, kProbeRequestLength> request = packet.first<kProbeRequestLength>();
    if (sendto(socket, reinterpret_cast<const char*>(request.data()), int(request.size()), net::kSendFlags,
               reinterpret_cast<const sockaddr*>(&target), net::kSocketAddressLength) == SOCKET_ERROR) {
        ladder.GiveUp(net_text::kSendtoFailure);
        return -1;
    }
    return 0;
}

void CollectAnswer(net::Reporter& reporter, ws::SOCKET& socket, ws::sockaddr& from, ws::u_long unitAddress,
                   std::span<unsigned char> packet) {
    if (socket == INVALID_SOCKET) {
        reporter.Show(net_text::kUnitNotActive, net_text::kProbeResultCaption);
        return;
    }

    bool answered = false;
    const auto windowEnd = std::chrono::steady_clock::now() + kReceiveWindow;
    for (int attempt = 0; attempt < kReceiveAttempts && !answered; ++attempt) {
        if (attempt > 0 && std::chrono::steady_clock::now() >= windowEnd) break;
        int fromLength = net::kSocketAddressLength;
        const int received = recvfrom(socket, reinterpret_cast<char*>(packet.data()), int(packet.size()), kReceiveFlags,
                                      &from, &fromLength);
        answered = IsAnswerFromUnit(received, from, unitAddress);
    }

    reporter.Show(answered ? net_text::kUnitActive : net_text::kUnitNotActive, net_text::kProbeResultCaption);
    net::ReleaseSocket(socket);
}

bool IsAnswerFromUnit(int received, const ws::sockaddr& from, ws::u_long unitAddress) {
    if (received <= 0) return false;
    ws::sockaddr_in sender;
    static_assert(sizeof sender == sizeof from);
    std::memcpy(&sender, &from, sizeof sender);
    return sender.sin_family == ws::AF_INET && sender.sin_port == ws::htons(kAgentPort) &&
           sender.sin_addr.s_addr == unitAddress;
}

}  // namespace snmp
