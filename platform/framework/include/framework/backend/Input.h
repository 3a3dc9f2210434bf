// Input from the user and messages of the window system, as a window system
// hands them to the framework core, which dispatches them to the window's
// object. Only the framework and its backends include this header.
#pragma once

#include <framework/Types.h>

namespace fw::backend {

struct NativeWindow;

// Each is dropped (false) when the window is gone or disabled.
bool DeliverCommand(HWND window, UINT id, UINT code = 0);  // WM_COMMAND
bool DeliverClose(HWND window);                            // the close box
// Enter and Escape in a dialog; for a frame, a key through its accelerator
// table (modifiers: FSHIFT | FCONTROL | FALT).
bool DeliverKey(HWND window, WORD virtualKey, BYTE modifiers = 0);

// The command id that Enter in a dialog gives: the focused push button, else
// the default push button, else IDOK.
int DefaultButtonId(const NativeWindow& dialog);

// Messages of the window system itself.
void DeliverPaint(HWND window);  // WM_PAINT, inside BeginPaint's reach
void DeliverSize(HWND window);   // WM_SIZE after the client area changed

}  // namespace fw::backend
