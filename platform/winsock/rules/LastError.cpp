// The per-thread last error of the layer (LastError.h), on every target.
#include "rules/LastError.h"

#include <winsock/Winsock.h>

namespace ws::inline api {

namespace {

thread_local int lastError = 0;

}  // namespace

int WSAGetLastError() { return lastError; }

void WSASetLastError(int error) {
    lastError = error;
    detail::SetSystemLastError(error);
}

}  // namespace ws::inline api
