// Verify, second half: up to 200 non-blocking receives look for the unit's
// answer, one box tells the outcome, and the probe's socket and Windows
// Sockets start-up are released. After a failed start there is nothing to
// receive on or release: only the outcome is shown.
#include "net/MessageTexts.h"
#include "net/ProbeExchange.h"
#include "net/SocketUse.h"
#include "params/UnitParamsDialog.h"

void CUnitParamsDialog::CollectProbeReply() {
    if (m_probeSocket == INVALID_SOCKET) {
        MessageBox(net_text::kUnitNotActive, net_text::kProbeResultCaption, MB_OK);
        return;
    }

    bool answered = false;
    for (int attempt = 0; attempt < snmp::kReceiveAttempts && !answered; ++attempt) {
        int fromLength = net::kSocketAddressLength;
        const int received = recvfrom(m_probeSocket, reinterpret_cast<char*>(m_packet), int(sizeof m_packet),
                                      snmp::kReceiveFlags, &m_probeFrom, &fromLength);
        answered = snmp::IsAnswerFromUnit(received, m_probeFrom, m_ipAddress);
    }

    MessageBox(answered ? net_text::kUnitActive : net_text::kUnitNotActive, net_text::kProbeResultCaption, MB_OK);

    closesocket(m_probeSocket);
    m_probeSocket = INVALID_SOCKET;
    WSACleanup();
}
