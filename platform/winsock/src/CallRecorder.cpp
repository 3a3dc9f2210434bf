// The call log, the scheduled failures and the errno table view of Testing.h.
#include "CallRecorder.h"

#include "ErrnoTable.h"
#include "Registry.h"

#include <deque>
#include <iterator>
#include <mutex>

namespace ws::testing {

namespace {

// The log keeps the most recent calls only, so that a long run of the program
// does not grow it without end.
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
};

Recorder& TheRecorder() {
    static Recorder* recorder = new Recorder;
    return *recorder;
}

constexpr const char* kCallNames[] = {"WSAStartup",  "WSACleanup", "socket", "closesocket", "setsockopt",
                                      "ioctlsocket", "bind",       "sendto", "recvfrom",    "getsockname"};
static_assert(std::size(kCallNames) == std::size_t(Call::getsockname) + 1);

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

int StartCount() { return detail::StartCount(); }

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

namespace ws::detail {

void Record(testing::Call call, SOCKET s, int result, int error) {
    testing::Recorder& r = testing::TheRecorder();
    std::lock_guard lock(r.mutex);
    if (r.log.size() == testing::kLogCapacity) r.log.pop_front();
    r.log.push_back({call, s, result, error});
}

std::optional<int> TakeInjectedFailure(testing::Call call) {
    testing::Recorder& r = testing::TheRecorder();
    std::lock_guard lock(r.mutex);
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

}  // namespace ws::detail
