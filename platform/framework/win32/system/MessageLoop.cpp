// The application's message loop with the frames' accelerator tables, the
// quit message, and message boxes.
#include "Win32.h"

namespace fw::win32::sys {

int RunMessageLoop() {
    MSG message{};
    for (;;) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) return int(message.wParam);  // WM_QUIT
        if (got == -1) return 0;
        // Keyboard input to a frame (or to a window inside it) passes through
        // the frame's accelerator table first.
        HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (HACCEL table = root ? detail::AcceleratorsOf(root) : nullptr)
            if (::TranslateAcceleratorW(root, table, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void PostQuit(int exitCode) { ::PostQuitMessage(exitCode); }

int ShowMessageBox(Window owner, std::string_view text, std::string_view caption, unsigned type) {
    // Without an owner the box is task-modal: every window of the thread is
    // disabled while it is open.
    const UINT style = type | (owner ? 0u : UINT(MB_TASKMODAL));
    HWND active = ::GetActiveWindow();
    const int result = ::MessageBoxW(static_cast<HWND>(owner), Wide(text).c_str(), Wide(caption).c_str(), style);
    // The window that was active before the box is active again, and its
    // dialog manager gives the focus back to the control that had it. A
    // task-modal box may enable the windows it disabled only once it is
    // gone, when the system found none of them to activate.
    if (active && ::IsWindow(active) && ::IsWindowEnabled(active) && ::GetActiveWindow() != active)
        ::SetForegroundWindow(active);
    return result;
}

}  // namespace fw::win32::sys
