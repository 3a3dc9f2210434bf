// The sockets layer's test library: the Windows Sockets names as the tests
// link them (instead of the program's, src/DirectCalls.cpp), each going to
// the layer's call (src/Calls.h) as in the program, and around it
// - the call log: every call, with the socket, its result and the error it
//   left, the most recent kLogCapacity kept;
// - the scheduled failures: while the layer counts a start-up (WSAStartup at
//   any time), a call of a kind with a failure due fails with that code
//   without reaching the layer; a call refused for want of a start-up is
//   left to the layer to refuse and is not counted;
// - the start count, kept from the results of WSAStartup and WSACleanup.
// One object on purpose: a test that uses any of it links the names too.
// The same on POSIX and on Windows.
#include <winsock/Testing.h>

#include "rules/Calls.h"
#include "rules/ErrnoTable.h"

#include <deque>
#include <iterator>
#include <mutex>
#include <optional>

namespace ws::testing {

namespace {

// The log keeps the most recent calls only, so that a long run does not
// grow it without end.
constexpr std::size_t kLogCapacity = 65536;

struct ScheduledFailure {
    Call call;
    int error;
    int skip;
};

struct Recorder {
    std::mutex mutex;
    std::deque<CallRecord> log;
    std::deque<ScheduledFailure> failures;  // in the order scheduled
    int startCount = 0;
};

// Never destroyed, so that calls made during static destruction still work.
Recorder& TheRecorder() {
    static Recorder* recorder = new Recorder;
    return *recorder;
}

constexpr const char* kCallNames[] = {"WSAStartup",  "WSACleanup", "socket", "closesocket", "setsockopt",
                                      "ioctlsocket", "bind",       "sendto", "recvfrom",    "getsockname"};
static_assert(std::size(kCallNames) == std::size_t(Call::getsockname) + 1);

void Record(Call call, SOCKET s, int result, int error) {
    Recorder& r = TheRecorder();
    std::lock_guard lock(r.mutex);
    if (r.log.size() == kLogCapacity) r.log.pop_front();
    r.log.push_back({call, s, result, error});
    if (call == Call::WSAStartup && result == 0) ++r.startCount;
    if (call == Call::WSACleanup && result == 0 && r.startCount > 0) --r.startCount;
}

// The scheduled failure that this call of `call` is to give, if any; counts
// the call against the other scheduled failures of its kind. Only
// WSAStartup may fail so while the layer counts no start-up.
std::optional<int> TakeScheduledFailure(Call call) {
    Recorder& r = TheRecorder();
    std::lock_guard lock(r.mutex);
    if (call != Call::WSAStartup && r.startCount == 0) return std::nullopt;
    std::optional<int> fired;
    for (auto it = r.failures.begin(); it != r.failures.end();) {
        if (it->call != call) {
            ++it;
        } else if (it->skip == 0 && !fired) {
            fired = it->error;
            it = r.failures.erase(it);
        } else {
            if (it->skip > 0) --it->skip;
            ++it;
        }
    }
    return fired;
}

// One call on a socket (or none): the scheduled failure, or the layer's
// answer, recorded either way.
int Around(Call call, SOCKET s, auto layerCall) {
    if (const std::optional<int> code = TakeScheduledFailure(call)) {
        WSASetLastError(*code);
        Record(call, s, SOCKET_ERROR, *code);
        return SOCKET_ERROR;
    }
    const int result = layerCall();
    Record(call, s, result, result == SOCKET_ERROR ? WSAGetLastError() : 0);
    return result;
}

}  // namespace

const char* CallName(Call call) {
    const auto index = std::size_t(call);
    return index < std::size(kCallNames) ? kCallNames[index] : "?";
}

void ResetCallLog() {
    Recorder& r = TheRecorder();
    std::lock_guard lock(r.mutex);
    r.log.clear();
}

std::vector<CallRecord> CallLog() {
    Recorder& r = TheRecorder();
    std::lock_guard lock(r.mutex);
    return {r.log.begin(), r.log.end()};
}

std::vector<Call> CallSequence() {
    std::vector<Call> calls;
    for (const CallRecord& record : CallLog()) calls.push_back(record.call);
    return calls;
}

int StartCount() {
    Recorder& r = TheRecorder();
    std::lock_guard lock(r.mutex);
    return r.startCount;
}

void FailCall(Call call, int error, int skip) {
    Recorder& r = TheRecorder();
    std::lock_guard lock(r.mutex);
    r.failures.push_back({call, error, skip < 0 ? 0 : skip});
}

void ClearFailures() {
    Recorder& r = TheRecorder();
    std::lock_guard lock(r.mutex);
    r.failures.clear();
}

std::vector<ErrnoMapping> ErrnoTable() {
    int count = 0;
    const posix::ErrnoEntry* entries = posix::ErrnoEntries(&count);
    std::vector<ErrnoMapping> table;
    for (int i = 0; i < count; ++i) table.push_back({entries[i].systemError, entries[i].code});
    return table;
}

int ErrorForErrno(int systemError) { return posix::CodeForErrno(systemError); }

}  // namespace ws::testing

namespace ws::inline api {

namespace {
using testing::Call;
}  // namespace

// WSAStartup reports a failure in its result, which is also the last error.
int WSAStartup(WORD versionRequested, LPWSADATA data) {
    int code = 0;
    if (const std::optional<int> scheduled = testing::TakeScheduledFailure(Call::WSAStartup)) {
        code = *scheduled;
        WSASetLastError(code);
    } else {
        code = calls::WSAStartup(versionRequested, data);
    }
    testing::Record(Call::WSAStartup, INVALID_SOCKET, code, code);
    return code;
}

int WSACleanup() {
    return testing::Around(Call::WSACleanup, INVALID_SOCKET, [] { return calls::WSACleanup(); });
}

// A new socket is recorded with its handle, and a result of 0.
SOCKET socket(int af, int type, int protocol) {
    if (const std::optional<int> scheduled = testing::TakeScheduledFailure(Call::socket)) {
        WSASetLastError(*scheduled);
        testing::Record(Call::socket, INVALID_SOCKET, SOCKET_ERROR, *scheduled);
        return INVALID_SOCKET;
    }
    const SOCKET made = calls::socket(af, type, protocol);
    if (made == INVALID_SOCKET)
        testing::Record(Call::socket, INVALID_SOCKET, SOCKET_ERROR, WSAGetLastError());
    else
        testing::Record(Call::socket, made, 0, 0);
    return made;
}

int closesocket(SOCKET s) {
    return testing::Around(Call::closesocket, s, [&] { return calls::closesocket(s); });
}

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
    return testing::Around(Call::setsockopt, s, [&] { return calls::setsockopt(s, level, optname, optval, optlen); });
}

int ioctlsocket(SOCKET s, long cmd, u_long* argp) {
    return testing::Around(Call::ioctlsocket, s, [&] { return calls::ioctlsocket(s, cmd, argp); });
}

int bind(SOCKET s, const sockaddr* name, int namelen) {
    return testing::Around(Call::bind, s, [&] { return calls::bind(s, name, namelen); });
}

int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int tolen) {
    return testing::Around(Call::sendto, s, [&] { return calls::sendto(s, buf, len, flags, to, tolen); });
}

int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen) {
    return testing::Around(Call::recvfrom, s, [&] { return calls::recvfrom(s, buf, len, flags, from, fromlen); });
}

int getsockname(SOCKET s, sockaddr* name, int* namelen) {
    return testing::Around(Call::getsockname, s, [&] { return calls::getsockname(s, name, namelen); });
}

}  // namespace ws::inline api
