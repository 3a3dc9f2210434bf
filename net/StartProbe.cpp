// Verify, first half: a non-blocking UDP socket bound to port 10001 sends the
// probe request to the unit's port 161 and stays open for CollectProbeReply.
// On every failure the socket member is left INVALID_SOCKET, which tells
// CollectProbeReply that there is nothing to collect.
#include "net/MessageTexts.h"
#include "net/ProbeExchange.h"
#include "net/ProbeRequest.h"
#include "net/SocketFailure.h"
#include "net/SocketUse.h"
#include "params/UnitParamsDialog.h"

int CUnitParamsDialog::StartProbe() {
    m_probeSocket = INVALID_SOCKET;

    WSADATA data;
    if (const int startError = WSAStartup(net::kWinsockVersion, &data); startError != 0) {
        // Windows Sockets 1.1 reports this failure only as the result; make
        // it the last error so that the error box names it.
        WSASetLastError(startError);
        net::ReportFailedStep(*this, net_text::kWsaStartupFailed);
        return -1;
    }

    m_probeSocket = socket(AF_INET, SOCK_DGRAM, 0);
    if (m_probeSocket == INVALID_SOCKET) {
        net::ReportFailedStep(*this, net_text::kInvalidSocket);
        WSACleanup();
        return -1;
    }

    const auto giveUp = [this](const char* stepText) {
        net::ReportFailedStep(*this, stepText);
        closesocket(m_probeSocket);
        m_probeSocket = INVALID_SOCKET;
        WSACleanup();
        return -1;
    };

    const int broadcastOn = net::kOptionOn;
    if (setsockopt(m_probeSocket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&broadcastOn),
                   int(sizeof broadcastOn)) != 0) {
        return giveUp(net_text::kSocketOptionsFailed);
    }

    ws::u_long nonBlocking = net::kOptionOn;  // ws:: since the C library has its own u_long
    if (ioctlsocket(m_probeSocket, FIONBIO, &nonBlocking) != 0) {
        return giveUp(net_text::kSocketOptionsFailed);
    }

    // Only family, port and address are written; the rest stays as it was.
    m_probeLocal.sin_family = AF_INET;
    m_probeLocal.sin_port = htons(snmp::kProbeLocalPort);
    m_probeLocal.sin_addr.s_addr = INADDR_ANY;
    if (bind(m_probeSocket, reinterpret_cast<const sockaddr*>(&m_probeLocal), net::kSocketAddressLength) != 0) {
        return giveUp(net_text::kBindError);
    }

    m_probeTarget.sin_family = AF_INET;
    m_probeTarget.sin_port = htons(snmp::kAgentPort);
    m_probeTarget.sin_addr.s_addr = m_ipAddress;

    BuildProbeRequest();
    if (sendto(m_probeSocket, reinterpret_cast<const char*>(m_packet), int(snmp::kProbeRequestLength),
               snmp::kSendFlags, reinterpret_cast<const sockaddr*>(&m_probeTarget),
               net::kSocketAddressLength) == SOCKET_ERROR) {
        return giveUp(net_text::kSendtoFailure);
    }
    return 0;
}
