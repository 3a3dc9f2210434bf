#include "ThreadLastError.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace wintest {

void OverwriteSystemLastError(int value) { ::SetLastError(DWORD(value)); }

int SystemLastError() { return int(::GetLastError()); }

}  // namespace wintest
