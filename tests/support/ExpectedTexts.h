// What the user reads, as the tests expect it: the main window's title, every
// message box text of the tool (the socket error table's names included), the
// dialog's labels, the probe's caption, the About box, and the start of the
// line the program writes when it finds no display.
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

// The box after it for each code the error table names: the code's Windows
// Sockets name and a colon, except WSAENOBUFS, which has none.
struct SocketErrorName {
    int code;
    const char* text;
};
inline constexpr SocketErrorName kSocketErrorNames[] = {
    {10004, "WSAEINTR:"},        {10013, "WSAEACCES:"},          {10014, "WSAEFAULT:"},
    {10024, "WSAEMFILE:"},       {10035, "WSAEWOULDBLOCK:"},     {10036, "WSAEINPROGRESS:"},
    {10038, "WSAENOTSOCK:"},     {10039, "WSAEDESTADDRREQ:"},    {10040, "WSAEMSGSIZE:"},
    {10041, "WSAEPROTOTYPE:"},   {10043, "WSAEPROTONOSUPPORT:"}, {10044, "WSAESOCKTNOSUPPORT:"},
    {10045, "WSAEOPNOTSUPP:"},   {10047, "WSAEAFNOSUPPORT:"},    {10049, "WSAEADDRNOTAVAIL:"},
    {10050, "WSAENETDOWN:"},     {10051, "WSAENETUNREACH:"},     {10052, "WSAENETRESET:"},
    {10053, "WSAECONNABORTED:"}, {10054, "WSAECONNRESET:"},      {10055, "WSAENOBUFS"},
    {10057, "WSAENOTCONN:"},     {10058, "WSAESHUTDOWN:"},       {10093, "WSANOTINITIALISED:"},
};

// The probe's outcome, under its own caption.
inline constexpr const char kUnitActive[] = "The Unit is Active";
inline constexpr const char kUnitNotActive[] = "The Unit is not Active";
inline constexpr const char kProbeCaption[] = "Tarvelo";

// The About box: its title and its four lines, top to bottom.
inline constexpr const char kAboutTitle[] = "About Pennigor";
inline constexpr const char* kAboutLines[] = {"Microsoft Windows", "Microsoft Foundation Classes", "Pennigor, Windows!",
                                              "Version 3.0"};

// How the program's one line on standard error begins when it can open no
// display (the window system's reason follows).
inline constexpr const char kNoDisplayLine[] = "tarvelo: cannot open a display:";

}  // namespace expected
