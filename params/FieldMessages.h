// What a press of Go shows when it refuses a field, one message a field.
#pragma once

namespace params {

inline constexpr const char* kInvalidIpAddress = "Invalid IP Address";
inline constexpr const char* kInvalidHardwareAddress = "Invalid Hardware Address";
inline constexpr const char* kInvalidDefaultGateway = "Invalid Default Gateway Address";
inline constexpr const char* kInvalidSubnetMask = "Invalid Subnet Mask";

}  // namespace params
