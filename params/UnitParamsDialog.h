// CUnitParamsDialog: the "BootP Parameters" dialog and, in the same object, the
// record of everything the tool knows about the unit. The one instance is
// theParamsDialog. Its members that exchange datagrams hand net/ the steps
// that are the dialog's own: the packet writers, its boxes and
// ReportSocketError.
#pragma once

#include "net/BootpReply.h"

#include <framework/CDialog.h>
#include <framework/CString.h>
#include <winsock/Winsock.h>

#include <cstdint>

class CUnitParamsDialog : public CDialog {
public:
    explicit CUnitParamsDialog(CWnd* parent = nullptr);
    ~CUnitParamsDialog() override;

    static constexpr int kPacketSize = 300;

    // The record. Members are in this order on purpose; every one but the
    // texts starts at zero, in whatever storage the object is made.
    int m_bAccepted{};
    sockaddr_in m_probeLocal{};
    sockaddr_in m_probeTarget{};
    sockaddr m_probeFrom{};
    SOCKET m_probeSocket{};
    CString m_strIpAddress;
    CString m_strSubnetMask;
    CString m_strGateway;
    CString m_strHardwareAddress;
    std::uint32_t m_ipAddress{};   // network byte order
    std::uint32_t m_subnetMask{};  // network byte order
    std::uint32_t m_gateway{};     // network byte order
    unsigned char m_hardwareAddress[6]{};
    unsigned char m_packet[kPacketSize]{};

    // Typed texts into stored values; 0 on success, -1 on refusal.
    int ParseDottedAddress(CString text, int controlId);
    int HexDigitValue(char c, unsigned char* value);
    int ParseHardwareAddress(CString text);

    // Configure: the BOOTP reply and its broadcast.
    void BuildBootpReply();
    int SendConfiguration();

    // Verify: the SNMP probe.
    void BuildProbeRequest();
    int StartProbe();
    void CollectProbeReply();

    // Names the last socket error in a message box.
    void ReportSocketError();

    static const MessageMap* GetThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    void OnCancel() override;
    void OnGo();

private:
    bootp::ReplyValues BootpValues() const;
};

extern CUnitParamsDialog theParamsDialog;
