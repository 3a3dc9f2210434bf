#include "ShellFixture.h"

#include "res/Resource.h"

#include <tarvelo/Settings.h>

#include <cstdio>

namespace reliability {

std::string UnitFields::HardwareText(int maker)
{
    const auto& prefix = settings::kUnitMakerPrefixes[std::size_t(maker)];
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:00:00:01", prefix[0], prefix[1], prefix[2]);
    return text;
}

void Type(fw::testing::DialogInput& input, const UnitFields& fields)
{
    input.SetText(IDC_IP_ADDRESS, CString(fields.ip));
    input.SetText(IDC_SUBNET_MASK, CString(fields.mask));
    input.SetText(IDC_DEFAULT_GATEWAY, CString(fields.gateway));
    input.SetText(IDC_HARDWARE_ADDRESS, CString(fields.hardware));
}

fw::testing::DialogDriver Accepting(UnitFields fields)
{
    return [fields](fw::testing::DialogInput& input) {
        Type(input, fields);
        input.Click(IDOK);
        EXPECT_FALSE(input.IsOpen()) << "the fields were accepted";
    };
}

}  // namespace reliability
