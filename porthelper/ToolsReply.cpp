#include "porthelper/ToolsReply.h"

#include "net/BootpReply.h"
#include "tarvelo/Settings.h"

#include <string.h>

namespace porthelper {

namespace {

std::uint32_t AddressAt(const unsigned char* datagram, size_t offset) {
    std::uint32_t address = 0;
    memcpy(&address, datagram + offset, sizeof address);
    return address;
}

bool HasMakerPrefix(const unsigned char* hardwareAddress) {
    for (const auto& prefix : settings::kUnitMakerPrefixes)
        if (memcmp(hardwareAddress, prefix.data(), prefix.size()) == 0) return true;
    return false;
}

}  // namespace

bool IsToolsReply(const unsigned char* datagram, size_t length) {
    if (length != bootp::kReplySize) return false;
    // The values the datagram carries where the writer puts them, written
    // again: anything else in it differs from the writer's bytes.
    bootp::ReplyValues values{
        .ipAddress = AddressAt(datagram, bootp::kYiaddrOffset),
        .subnetMask = AddressAt(datagram, bootp::kSubnetMaskOptionOffset + bootp::kOptionHeaderSize),
        .gateway = AddressAt(datagram, bootp::kRouterOptionOffset + bootp::kOptionHeaderSize),
        .hardwareAddress = {},
    };
    memcpy(values.hardwareAddress.data(), datagram + bootp::kChaddrOffset, values.hardwareAddress.size());
    unsigned char written[bootp::kReplySize];
    bootp::WriteReply(values, written);
    return memcmp(written, datagram, sizeof written) == 0 && HasMakerPrefix(values.hardwareAddress.data());
}

}  // namespace porthelper
