// The test library of the sockets layer (tarvelo_winsock_testing): a record of
// the calls made, the start count, and failures scheduled for the cases the
// system cannot be made to produce on demand. A program that links it makes
// its calls through it; the program proper links none of it.
#pragma once

#include <winsock/Winsock.h>

#include <string>
#include <vector>

namespace ws::testing {

enum class Call {
    WSAStartup,
    WSACleanup,
    socket,
    closesocket,
    setsockopt,
    ioctlsocket,
    bind,
    sendto,
    recvfrom,
    getsockname
};

const char* CallName(Call call);

struct CallRecord {
    Call call;
    SOCKET socket;  // the socket the call was made on (the new one for socket()); INVALID_SOCKET where none
    int result;     // the call's return value (a SOCKET is recorded as 0 or -1)
    int error;      // the last error the call left, 0 on success
};

// Every call of the layer is recorded, from the last ResetCallLog on (the
// most recent 65536 calls are kept).
void ResetCallLog();
std::vector<CallRecord> CallLog();
std::vector<Call> CallSequence();  // just the calls, in order

// The current start count (successful WSAStartup calls not yet cleaned up).
int StartCount();

// The next call of this kind after `skip` more of them fails with `error`
// without reaching the system (WSAStartup returns the code itself and leaves
// it as the last error; the others return SOCKET_ERROR or INVALID_SOCKET and
// set it). Several failures may be scheduled; each fires once, those of one
// kind in the order scheduled. A call refused for a start count of 0 is not
// counted: the start count is checked first, then the scheduled failures.
void FailCall(Call call, int error, int skip = 0);
void ClearFailures();

// The translation of system error numbers (errno) into Windows Sockets codes
// that every failing call uses (POSIX build). An errno outside the table gives
// UnlistedSystemErrorCode.
struct ErrnoMapping {
    int systemError;
    int code;
};
std::vector<ErrnoMapping> ErrnoTable();
int ErrorForErrno(int systemError);
constexpr int UnlistedSystemErrorCode = WSAENETDOWN;

}  // namespace ws::testing
