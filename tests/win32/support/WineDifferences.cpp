// The cases of the shared suites that do not hold under Wine (see
// WineDifferences.h), with the reasons.
#include "WineDifferences.h"

namespace winetest {

namespace {

constexpr Difference kDifferences[] = {
    // The net suite.
    {"StartProbeTest.ProbeToTheZeroAddressIsASendFailure",
     "Wine sends the probe to 0.0.0.0 (the Linux host delivers it to itself) where Windows refuses it with "
     "WSAEADDRNOTAVAIL (WineSockets.ZeroDestination)"},
    // The sockets layer's suite: the system's Windows Sockets answer here.
    {"Startup.FillsTheDataForVersion11",
     "WSADATA is the system's own: Wine gives wHighVersion 2.2, iMaxUdpDg 65467 and leaves lpVendorInfo unset"},
    {"Startup.EveryCallFailsWhileNotStarted",
     "Wine checks the start-up in socket() and closesocket() only: the other calls on a handle fail with "
     "WSAENOTSOCK, not WSANOTINITIALISED as on Windows (WineSocketsUnstarted.CallsOnAHandleBeforeStartup)"},
    {"LoopbackSockets.TheAnyAddressIsNoDestination",
     "Wine sends a datagram to 0.0.0.0, which the Linux host delivers to itself; Windows refuses it with "
     "WSAEADDRNOTAVAIL (WineSockets.ZeroDestination)"},
    {"Versions/StartupVersion.GrantsOneOneOrRefusesBelowIt/*",
     "the system's WSAStartup reports wHighVersion 2.2, grants the version asked for up to 2.2 and also "
     "grants 1.0, which the POSIX layer refuses (WineSocketsUnstarted.StartupVersions)"},
    {"LoopbackSockets.AnotherFamilyIsNotSupported",
     "Wine refuses an address of another family with WSAEFAULT, the POSIX layer with WSAEAFNOSUPPORT"},
    {"LoopbackSockets.UnknownFlagsAreNotSupported",
     "Wine passes flag 0x8 of sendto and MSG_DONTROUTE of recvfrom on, where the POSIX layer refuses them "
     "with WSAEOPNOTSUPP"},
    {"LoopbackSockets.OptionsAtTheSocketLevel",
     "the system has more options than the POSIX layer provides: Wine takes SO_REUSEADDR, a 2-byte "
     "SO_BROADCAST value, and answers another level with WSAENOPROTOOPT"},
    {"LoopbackSockets.ControlCommands",
     "Wine refuses an unknown ioctlsocket command with WSAEOPNOTSUPP, the POSIX layer with WSAEINVAL"},
    {"LoopbackSockets.TheLocalNameExistsOnceBound",
     "Wine answers getsockname on an unbound socket with WSAEINVAL before it looks at a short buffer "
     "(WSAEFAULT on the POSIX layer)"},
    {"LoopbackSockets.SocketsAreCloseOnExec",
     "sockets of the system's socket() are inheritable handles, as on Windows; the POSIX layer makes them "
     "close-on-exec"},
    {"LoopbackSockets.SocketCreationRefusals",
     "the system makes sockets of family 23 (AF_INET6) and refuses an unknown type with WSAEPROTONOSUPPORT; "
     "the POSIX layer has IPv4 only and says WSAESOCKTNOSUPPORT"},
    {"LoopbackSockets.EveryCallRefusesAHandleThatIsNoSocket",
     "the case checks that POSIX descriptors 0 and 2 stay open; Windows has no handles of those values"},
    {"LastError.EachThreadKeepsItsOwn",
     "its std::latch hangs now and then: the latch of the cross compiler's C++ library (mingw-w64 GCC 12, "
     "no platform wait on Windows) can miss its wake-up, as a plain program of two threads and a latch shows; "
     "the per-thread error itself is checked by LastError.ANewThreadStartsWithNone and "
     "WineSockets.LastErrorOutlivesOtherSystemCalls"},
    {"Startup.CountIsSafeAcrossThreads",
     "Wine's own WSAStartup and WSACleanup do not keep their start count across threads: eight threads of "
     "tests/win32/winsock/StartupRace.cpp, each starting and cleaning up 100,000 times with nothing of ours "
     "between, see tens of thousands of clean-ups refused with WSANOTINITIALISED and thousands of start-ups "
     "still counted at the end (none when the same calls are made one at a time); the layer counts only the "
     "system's successful calls, so its count is left above 0. The count's safety across threads is checked "
     "by this case in the Linux build"},
    {"LoopbackSockets.AShortSenderBufferIsAFaultAndKeepsTheDatagram",
     "Wine takes the datagram into a sender-address buffer shorter than 16 bytes, where Windows refuses with "
     "WSAEFAULT and keeps it queued; the case would then wait for ever for the datagram "
     "(WineSockets.ShortSenderBuffer)"},
};

}  // namespace

std::span<const Difference> Differences() { return kDifferences; }

}  // namespace winetest
