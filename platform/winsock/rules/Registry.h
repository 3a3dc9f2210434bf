// The process-wide state of the layer: the start count and the sockets it
// opened (only those are accepted as SOCKET handles). Thread-safe.
#pragma once

#include "posix/PosixSockets.h"

#include <winsock/Winsock.h>

#include <optional>
#include <vector>

namespace ws::detail {

int StartCount();
void AddStart();
// Takes one start back. When the count reaches 0 the sockets still open are
// handed back to be closed, as the last WSACleanup releases them all.
std::vector<int> ReleaseStart();

void AddSocket(int fd, posix::SocketKind kind);
std::optional<posix::SocketKind> FindSocket(SOCKET s);
// Forgets the socket; false if it was none of ours.
bool TakeSocket(SOCKET s);

}  // namespace ws::detail
