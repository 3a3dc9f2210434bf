#include "params/UnitParamsDialog.h"

#include "params/FieldMessages.h"
#include "res/Resource.h"

#include "net/ConfigurationBroadcast.h"
#include "net/ProbeExchange.h"
#include "net/ProbeRequest.h"
#include "net/Reporter.h"
#include "net/SocketErrorText.h"

#include <tarvelo/Settings.h>

#include <algorithm>
#include <cstddef>
#include <span>

namespace {

constexpr int kHardwareAddressBytes = 6;
constexpr int kCharsPerByte = 3;  // two digits and a colon (none after the last)
constexpr int kHardwareAddressLength = kHardwareAddressBytes * kCharsPerByte - 1;  // 17
constexpr int kMakerPrefixBytes = 3;

static_assert(sizeof(CUnitParamsDialog::m_hardwareAddress) == kHardwareAddressBytes);
static_assert(kHardwareAddressLength == 17);
static_assert(CUnitParamsDialog::kPacketSize == bootp::kReplySize);
static_assert(snmp::kProbeRequestLength <= CUnitParamsDialog::kPacketSize);

// The boxes net/ shows, owned by the dialog (which need not be open), and
// the dialog's own report of a socket error after each failed step.
class DialogReporter final : public net::Reporter {
public:
    explicit DialogReporter(CUnitParamsDialog& dialog) : m_dialog(dialog) {}
    void Show(const char* text, const char* caption) override { m_dialog.MessageBox(text, caption, MB_OK); }
    void ReportSocketError() override { m_dialog.ReportSocketError(); }

private:
    CUnitParamsDialog& m_dialog;
};

}  // namespace

// The dialog is built on template IDD_UNIT_PARAMS; the texts start empty and
// every other member at zero (their initializers in the class).
CUnitParamsDialog::CUnitParamsDialog(CWnd* parent) : CDialog(IDD_UNIT_PARAMS, parent) { m_bAccepted = 0; }

CUnitParamsDialog::~CUnitParamsDialog() = default;

// Go (IDOK clicked) runs OnGo; Cancel, Escape and the close box reach
// OnCancel through CDialog's map.
const MessageMap* CUnitParamsDialog::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        OnControl(BN_CLICKED, IDOK, &CUnitParamsDialog::OnGo),
    };
    static const MessageMap map{CDialog::GetThisMessageMap(), entries};
    return &map;
}

// Go (or Enter): read and check the fields in the order IP address, hardware
// address, default gateway, subnet mask. Each field is read only when its
// turn comes; the first refusal shows its one message and leaves the dialog
// open. When all four pass, the accepted flag is set and the dialog ends.
void CUnitParamsDialog::OnGo() {
    m_bAccepted = 0;

    GetDlgItemText(IDC_IP_ADDRESS, m_strIpAddress);
    if (ParseDottedAddress(m_strIpAddress, IDC_IP_ADDRESS) == -1) {
        MessageBox(params::kInvalidIpAddress, nullptr, MB_OK);
        return;
    }

    GetDlgItemText(IDC_HARDWARE_ADDRESS, m_strHardwareAddress);
    if (ParseHardwareAddress(m_strHardwareAddress) == -1) {
        MessageBox(params::kInvalidHardwareAddress, nullptr, MB_OK);
        return;
    }

    GetDlgItemText(IDC_DEFAULT_GATEWAY, m_strGateway);
    if (ParseDottedAddress(m_strGateway, IDC_DEFAULT_GATEWAY) == -1) {
        MessageBox(params::kInvalidDefaultGateway, nullptr, MB_OK);
        return;
    }

    GetDlgItemText(IDC_SUBNET_MASK, m_strSubnetMask);
    if (ParseDottedAddress(m_strSubnetMask, IDC_SUBNET_MASK) == -1) {
        MessageBox(params::kInvalidSubnetMask, nullptr, MB_OK);
        return;
    }

    m_bAccepted = 1;
    CDialog::OnOK();
}

// Cancel, Escape or the close box: the accepted flag is cleared, so a
// cancelled Configure sends nothing, even after an earlier opening was
// accepted.
void CUnitParamsDialog::OnCancel() {
    m_bAccepted = 0;
    CDialog::OnCancel();
}

// The value is stored whatever it is, INADDR_NONE included, so a refused text
// leaves all ones behind. The conversion is the only test: the all-ones text
// and the empty text are refused with it.
int CUnitParamsDialog::ParseDottedAddress(CString text, int controlId) {
    // Held as the members hold it; glibc has a u_long of its own.
    const std::uint32_t address = inet_addr(text);

    switch (controlId) {
    case IDC_IP_ADDRESS: m_ipAddress = address; break;
    case IDC_SUBNET_MASK: m_subnetMask = address; break;
    case IDC_DEFAULT_GATEWAY: m_gateway = address; break;
    default: break;
    }

    return address == INADDR_NONE ? -1 : 0;
}

// Either case. Any other byte, every byte above 127 included, is refused and
// the value byte left as it was.
int CUnitParamsDialog::HexDigitValue(char c, unsigned char* value) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= '0' && byte <= '9') {
        *value = static_cast<unsigned char>(byte - '0');
        return 0;
    }
    if (byte >= 'A' && byte <= 'F') {
        *value = static_cast<unsigned char>(byte - 'A' + 10);
        return 0;
    }
    if (byte >= 'a' && byte <= 'f') {
        *value = static_cast<unsigned char>(byte - 'a' + 10);
        return 0;
    }
    return -1;
}

// Six pairs of hexadecimal digits separated by single colons, nothing around
// them ("02:54:56:1a:2b:3c"), beginning with one of the maker prefixes this
// program was built with. A text of the wrong length or form is refused
// before anything is stored; a bad digit or an unknown maker is refused after
// the bytes before it (or all six) are stored.
int CUnitParamsDialog::ParseHardwareAddress(CString text) {
    if (text.GetLength() != kHardwareAddressLength) return -1;

    for (int k = 0; k + 1 < kHardwareAddressBytes; ++k)
        if (text[k * kCharsPerByte + 2] != ':') return -1;

    for (int k = 0; k < kHardwareAddressBytes; ++k) {
        unsigned char high = 0;
        unsigned char low = 0;
        if (HexDigitValue(text[k * kCharsPerByte], &high) == -1 ||
            HexDigitValue(text[k * kCharsPerByte + 1], &low) == -1)
            return -1;
        m_hardwareAddress[k] = static_cast<unsigned char>(high * 16 + low);
    }

    const bool knownMaker = std::any_of(
        settings::kUnitMakerPrefixes.begin(), settings::kUnitMakerPrefixes.end(), [this](const auto& prefix) {
            return std::equal(prefix.begin(), prefix.begin() + kMakerPrefixBytes, m_hardwareAddress);
        });
    return knownMaker ? 0 : -1;
}

bootp::ReplyValues CUnitParamsDialog::BootpValues() const {
    bootp::ReplyValues values{
        .ipAddress = m_ipAddress, .subnetMask = m_subnetMask, .gateway = m_gateway, .hardwareAddress = {}};
    std::copy(std::begin(m_hardwareAddress), std::end(m_hardwareAddress), values.hardwareAddress.begin());
    return values;
}

void CUnitParamsDialog::BuildBootpReply() { bootp::WriteReply(BootpValues(), m_packet); }

// After the bind, BuildBootpReply fills m_packet and those 300 bytes go out.
int CUnitParamsDialog::SendConfiguration() {
    DialogReporter reporter(*this);
    return bootp::BroadcastReply(
        reporter, [this] { BuildBootpReply(); }, m_packet);
}

// The bytes after the request keep whatever they held.
void CUnitParamsDialog::BuildProbeRequest() {
    snmp::WriteProbeRequest(settings::kProbeCommunity, std::span(m_packet).first<snmp::kProbeRequestLength>());
}

// After the bind, BuildProbeRequest writes the request into m_packet and
// those bytes go to the unit.
int CUnitParamsDialog::StartProbe() {
    DialogReporter reporter(*this);
    return snmp::SendProbe(
        reporter, [this] { BuildProbeRequest(); }, m_probeSocket, m_probeLocal, m_probeTarget, m_ipAddress, m_packet);
}

void CUnitParamsDialog::CollectProbeReply() {
    DialogReporter reporter(*this);
    snmp::CollectAnswer(reporter, m_probeSocket, m_probeFrom, m_ipAddress, m_packet);
}

// The last error is read when the box is shown, after the box before it.
void CUnitParamsDialog::ReportSocketError() { MessageBox(net::SocketErrorText(WSAGetLastError()), nullptr, MB_OK); }
