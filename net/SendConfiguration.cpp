// Configure: broadcasts the BOOTP reply five times from port 67 to
// 255.255.255.255 port 68. Every failed step is reported in two boxes; a
// failed send is reported and the remaining sends are still made.
#include "net/BootpReply.h"
#include "net/ConfigurationBroadcast.h"
#include "net/MessageTexts.h"
#include "net/SocketFailure.h"
#include "net/SocketUse.h"
#include "params/UnitParamsDialog.h"

namespace {

sockaddr_in InetAddress(ws::u_short port, ws::u_long address) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = address;
    return a;
}

}  // namespace

int CUnitParamsDialog::SendConfiguration() {
    WSADATA data;
    if (const int startError = WSAStartup(net::kWinsockVersion, &data); startError != 0) {
        // Windows Sockets 1.1 reports this failure only as the result; make
        // it the last error so that the error box names it.
        WSASetLastError(startError);
        net::ReportFailedStep(*this, net_text::kWsaStartupFailed);
        return -1;
    }

    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET) {
        net::ReportFailedStep(*this, net_text::kInvalidSocket);
        WSACleanup();
        return -1;
    }

    const auto giveUp = [&](const char* stepText) {
        net::ReportFailedStep(*this, stepText);
        closesocket(s);
        WSACleanup();
        return -1;
    };

    const int broadcastOn = net::kOptionOn;
    if (setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&broadcastOn),
                   int(sizeof broadcastOn)) != 0) {
        return giveUp(net_text::kSocketOptionsFailed);
    }

    const sockaddr_in local = InetAddress(bootp::kServerPort, INADDR_ANY);
    if (bind(s, reinterpret_cast<const sockaddr*>(&local), net::kSocketAddressLength) != 0) {
        return giveUp(net_text::kBindError);
    }

    const sockaddr_in destination = InetAddress(bootp::kClientPort, bootp::kBroadcastAddress);
    BuildBootpReply();

    for (int send = 0; send < bootp::kSendCount; ++send) {
        if (sendto(s, reinterpret_cast<const char*>(m_packet), int(bootp::kReplySize), bootp::kSendFlags,
                   reinterpret_cast<const sockaddr*>(&destination), net::kSocketAddressLength) == SOCKET_ERROR) {
            net::ReportFailedStep(*this, net_text::kSendtoFailure);
        }
    }

    closesocket(s);
    WSACleanup();
    return 0;
}
