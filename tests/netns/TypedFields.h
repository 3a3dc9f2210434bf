// The four fields of the parameters dialog, as a scenario types them.
#pragma once

#include <string>

namespace netns {

struct TypedFields {
    std::string ipAddress;  // dotted, e.g. "10.77.0.20"
    std::string subnetMask;
    std::string gateway;
    std::string hardwareAddress;  // as typed into the dialog
};

}  // namespace netns
