// A dotted address text into the member its control id selects. The value is
// stored whatever it is, INADDR_NONE included, so a refused text leaves all
// ones behind. The conversion is the only test: the all-ones text and the
// empty text are refused with it.
#include "params/UnitParamsDialog.h"

#include "res/Resource.h"

#include <cstdint>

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
