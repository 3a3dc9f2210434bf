// The live top-level windows, as the framework core keeps their records.
// Only the framework and its backends include this header.
#pragma once

#include <framework/Types.h>

#include <vector>

namespace fw::backend {

// The live windows, in creation order.
bool IsWindow(HWND window);
std::vector<HWND> Windows();

// Destroys every window left and detaches it from its object without calling
// the object back. For the end of an entry point.
void DetachAllWindows();

}  // namespace fw::backend
