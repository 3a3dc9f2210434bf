// How a call of the layer ends: its result, and the error it leaves (0 when
// it succeeded). Finish sets the thread's last error and gives the result.
#pragma once

#include <winsock/Winsock.h>

namespace ws::detail {

struct Outcome {
    int result;
    int error;
};

inline Outcome Fail(int code) { return {SOCKET_ERROR, code}; }
inline Outcome Succeed(int result = 0) { return {result, 0}; }

inline int Finish(Outcome outcome) {
    if (outcome.error != 0) WSASetLastError(outcome.error);
    return outcome.result;
}

}  // namespace ws::detail
