// The errno table that the test library shows, on Windows: the system
// reports Windows Sockets codes itself, so there is no errno to translate and
// the table is empty; every system error number gives the code for an
// unlisted one.
#include "rules/ErrnoTable.h"

#include <winsock/Winsock.h>

namespace ws::posix {

const ErrnoEntry* ErrnoEntries(int* count) {
    if (count) *count = 0;
    return nullptr;
}

int CodeForErrno(int) { return WSAENETDOWN; }

}  // namespace ws::posix
