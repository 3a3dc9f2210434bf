// Go (or Enter): read and check the fields in the order IP address, hardware
// address, default gateway, subnet mask. Each field is read only when its
// turn comes; the first refusal shows its one message and leaves the dialog
// open. When all four pass, the accepted flag is set and the dialog ends.
#include "params/FieldMessages.h"
#include "params/UnitParamsDialog.h"
#include "res/Resource.h"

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
