// The quit message that CWinApp's message loop ends with: posted by the
// framework core, taken by the window system's loop.
// Only the framework and its backends include this header.
#pragma once

#include <optional>

namespace fw::backend {

// The exit code of the quit message posted and not yet taken by a message
// loop, taken: taking it clears it.
std::optional<int> TakePostedQuit();

}  // namespace fw::backend
