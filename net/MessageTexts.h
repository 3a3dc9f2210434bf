// Every text that the broadcast and the probe show to the user, and the one
// caption of their own. A failed socket step is named by one of the step
// texts; the error that followed it by the socket error table.
#pragma once

namespace net_text {

// The failed steps of the broadcast and of the probe start.
inline constexpr const char kWsaStartupFailed[] = "WSAStartup failed";
inline constexpr const char kInvalidSocket[] = "Invalid Socket returned";
inline constexpr const char kSocketOptionsFailed[] = "Setting socket options failed";
inline constexpr const char kBindError[] = "Bind error";
inline constexpr const char kSendtoFailure[] = "sendto failure";

// The outcome of the probe, shown under the caption below.
inline constexpr const char kUnitActive[] = "The Unit is Active";
inline constexpr const char kUnitNotActive[] = "The Unit is not Active";
inline constexpr const char kProbeResultCaption[] = "Tarvelo";

}  // namespace net_text
