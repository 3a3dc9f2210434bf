// Writes the probe request at the start of the packet buffer; the bytes after
// it keep whatever they held.
#include "net/ProbeRequest.h"
#include "params/UnitParamsDialog.h"

void CUnitParamsDialog::BuildProbeRequest() {
    static_assert(snmp::kProbeRequestLength <= sizeof m_packet);
    snmp::WriteProbeRequest(settings::kProbeCommunity, m_packet);
}
