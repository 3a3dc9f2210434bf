// What the user reads, as the tests expect it: the main window's title, every
// message box text of the tool, the dialog's labels, the probe's caption, and
// the About box.
// Written out here as literals, never taken from the code under test, so that
// a wrong text in the program fails a test; every suite that checks a text
// of the tool takes it from here.
#pragma once

namespace expected {

// The main window's title and its banner.
inline constexpr const char kFrameTitle[] = "Tarvelo";
inline constexpr const char kBannerText[] = "Tarvelo";

// The labels of the parameters dialog's edits (tests/support/DialogFields.h
// pairs each with its edit).
inline constexpr const char kIpAddressLabel[] = "IP Address:";
inline constexpr const char kSubnetMaskLabel[] = "Subnet Mask:";
inline constexpr const char kDefaultGatewayLabel[] = "Default Gateway:";
inline constexpr const char kHardwareAddressLabel[] = "Hardware Address:";

// What a press of Go shows for the first field it refuses.
inline constexpr const char kInvalidIpAddress[] = "Invalid IP Address";
inline constexpr const char kInvalidHardwareAddress[] = "Invalid Hardware Address";
inline constexpr const char kInvalidDefaultGateway[] = "Invalid Default Gateway Address";
inline constexpr const char kInvalidSubnetMask[] = "Invalid Subnet Mask";

// A failed step of the broadcast or of the probe start (the box of the
// socket error's name follows it).
inline constexpr const char kWsaStartupFailed[] = "WSAStartup failed";
inline constexpr const char kInvalidSocket[] = "Invalid Socket returned";
inline constexpr const char kSocketOptionsFailed[] = "Setting socket options failed";
inline constexpr const char kBindError[] = "Bind error";
inline constexpr const char kSendtoFailure[] = "sendto failure";
// The box after it for a code the error table does not name.
inline constexpr const char kUnrecognizedError[] = "Unrecognized Error";

// The probe's outcome, under its own caption.
inline constexpr const char kUnitActive[] = "The Unit is Active";
inline constexpr const char kUnitNotActive[] = "The Unit is not Active";
inline constexpr const char kProbeCaption[] = "Tarvelo";

// The About box: its title and its four lines, top to bottom.
inline constexpr const char kAboutTitle[] = "About Pennigor";
inline constexpr const char* kAboutLines[] = {"Microsoft Windows", "Microsoft Foundation Classes", "Pennigor, Windows!",
                                              "Version 3.0"};

}  // namespace expected
