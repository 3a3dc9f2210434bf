// The application's name until CWinApp gives one: the executable's base
// name (ExecutableName.h), or a name given here. Only the framework, its
// backends and the headless test seams include this header.
#pragma once

#include <framework/Types.h>

namespace fw::backend {

// Null: the executable's name again.
void SetApplicationName(LPCTSTR name);

}  // namespace fw::backend
