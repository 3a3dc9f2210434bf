#include "TypedFields.h"

#include "AddressBytes.h"

#include <tarvelo/Settings.h>

namespace typed {

void Type(fw::testing::DialogInput& input, const Fields& fields) {
    for (const Field& f : kFields) input.SetText(f.id, CString(fields.*f.text));
}

std::string MakerHardwareText(int maker, const std::array<unsigned char, 3>& tail, bool capitals) {
    const auto& prefix = settings::kUnitMakerPrefixes[std::size_t(maker)];
    return test::HardwareText({prefix[0], prefix[1], prefix[2], tail[0], tail[1], tail[2]}, capitals);
}

}  // namespace typed
