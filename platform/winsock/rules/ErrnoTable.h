// The one translation from system error numbers (errno) to Windows Sockets
// error codes, used by every call that fails in the system.
#pragma once

namespace ws::posix {

struct ErrnoEntry {
    int systemError;
    int code;
};

// The whole table, for walking it.
const ErrnoEntry* ErrnoEntries(int* count);

// The code for a system error; an errno outside the table gives the code for
// a failed network subsystem (WSAENETDOWN).
int CodeForErrno(int systemError);

}  // namespace ws::posix
