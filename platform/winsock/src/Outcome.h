// How a call of the layer ends: its result, and the error it leaves (0 when
// it succeeded). Finish records the call and sets the thread's last error.
#pragma once

#include "CallRecorder.h"

namespace ws::detail {

struct Outcome {
    int result;
    int error;
};

inline Outcome Fail(int code) { return {SOCKET_ERROR, code}; }
inline Outcome Succeed(int result = 0) { return {result, 0}; }

inline int Finish(testing::Call call, SOCKET s, Outcome outcome) {
    if (outcome.error != 0) WSASetLastError(outcome.error);
    Record(call, s, outcome.result, outcome.error);
    return outcome.result;
}

}  // namespace ws::detail
