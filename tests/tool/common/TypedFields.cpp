#include "TypedFields.h"

#include "AddressBytes.h"
#include "res/Resource.h"

#include <tarvelo/Settings.h>

namespace typed {

void Type(fw::testing::DialogInput& input, const Fields& fields) {
    input.SetText(IDC_IP_ADDRESS, CString(fields.ip));
    input.SetText(IDC_SUBNET_MASK, CString(fields.mask));
    input.SetText(IDC_DEFAULT_GATEWAY, CString(fields.gateway));
    input.SetText(IDC_HARDWARE_ADDRESS, CString(fields.hardware));
}

std::string MakerHardwareText(int maker, const std::array<unsigned char, 3>& tail, bool capitals) {
    const auto& prefix = settings::kUnitMakerPrefixes[std::size_t(maker)];
    return test::HardwareText({prefix[0], prefix[1], prefix[2], tail[0], tail[1], tail[2]}, capitals);
}

}  // namespace typed
