// The thread's general last-error slot of the system, which every Win32 call
// may overwrite (and where the system's Windows Sockets keep their error).
#pragma once

namespace wintest {

// What a window system's call does to it: sets it to another value.
void OverwriteSystemLastError(int value);
int SystemLastError();

}  // namespace wintest
