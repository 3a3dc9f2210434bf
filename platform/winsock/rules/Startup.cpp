// WSAStartup and WSACleanup (Calls.h).
#include "rules/Calls.h"
#include "rules/Closing.h"
#include "rules/LastError.h"
#include "rules/Outcome.h"
#include "posix/PosixSockets.h"
#include "rules/Registry.h"

#include <algorithm>
#include <cstring>

namespace ws::calls {

namespace {

constexpr WORD kVersion = MAKEWORD(1, 1);
constexpr char kDescription[] = "Windows Sockets 1.1 on POSIX sockets";
constexpr char kSystemStatus[] = "Running";
constexpr unsigned short kMaxUdpDatagram = 65507;  // the largest IPv4 UDP payload
constexpr long kMaxSocketsReported = 0xFFFF;       // what iMaxSockets can hold

bool BelowOurVersion(WORD requested) {
    const int major = requested & 0xFF;
    const int minor = requested >> 8;
    return major < 1 || (major == 1 && minor < 1);
}

void Describe(WSADATA* data) {
    std::memset(data, 0, sizeof *data);
    data->wVersion = kVersion;
    data->wHighVersion = kVersion;
    std::strcpy(data->szDescription, kDescription);
    std::strcpy(data->szSystemStatus, kSystemStatus);
    const long descriptors = posix::MaxDescriptors();
    data->iMaxSockets =
        static_cast<unsigned short>(descriptors < 0 ? kMaxSocketsReported : std::min(descriptors, kMaxSocketsReported));
    data->iMaxUdpDg = kMaxUdpDatagram;
    data->lpVendorInfo = nullptr;
}

}  // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data) {
    const int code = [&] {
        if (data == nullptr) return WSAEFAULT;
        Describe(data);
        if (BelowOurVersion(versionRequested)) return WSAVERNOTSUPPORTED;
        detail::AddStart();
        return 0;
    }();
    // Windows Sockets 1.1 reports a failed start-up only in its result; the
    // last error is set to the same code so that it can be reported as well.
    detail::Finish({code, code});
    return code;
}

int WSACleanup() {
    const detail::Outcome outcome = [] {
        if (detail::StartCount() == 0) return detail::Fail(WSANOTINITIALISED);
        for (const int fd : detail::ReleaseStart()) detail::CloseAnySocket(fd);
        return detail::Succeed();
    }();
    return detail::Finish(outcome);
}

}  // namespace ws::calls

namespace ws::detail {

// POSIX has no record of its own to keep in step.
void SetSystemLastError(int) {}

}  // namespace ws::detail
