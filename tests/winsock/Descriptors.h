// What the tests look at in the process's descriptor table, beside the
// sockets layer (which gives a socket's descriptor as its SOCKET value).
#pragma once

namespace descriptors {

int OpenCount();
bool IsOpen(int fd);
bool IsCloseOnExec(int fd);

}  // namespace descriptors
