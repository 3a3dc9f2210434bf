// The core's own state and helpers shared by its source files.
#pragma once

#include <framework/backend/DialogLayout.h>
#include <framework/backend/ExecutableName.h>
#include <framework/backend/Input.h>
#include <framework/backend/NativeWindow.h>
#include <framework/backend/Quit.h>
#include <framework/backend/WindowRegistry.h>
#include <framework/backend/WindowSystem.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace fw::detail {

// Window records. Register hands the record to the registry and returns its
// handle; Destroy takes it down: when notify is set the object gets
// WM_DESTROY and WM_NCDESTROY and PostNcDestroy runs.
HWND RegisterWindow(std::unique_ptr<fw::backend::NativeWindow> record);
void DestroyWindow(HWND window, bool notify);
void SetEnabled(HWND window, bool enabled);

// The quit message: posted once, taken by the message loop.
void PostQuit(int exitCode);
std::optional<int>& PostedQuit();
int LastQuitCode();
void SetLastQuitCode(int exitCode);

// Serves while no window system is installed: makes no windows, answers message boxes with IDOK at once, and its message
// loop ends with the quit posted, else -1.
fw::backend::WindowSystem& NoWindowSystem();

// Copies at most maxCount - 1 bytes of text up to its first NUL into buffer,
// never cutting a UTF-8 sequence, and a terminating zero. Returns the length.
int CopyTextLimited(std::string_view text, char* buffer, int maxCount);

}  // namespace fw::detail

namespace fw::detail {

// Disables, for its lifetime, what a modal window blocks: its owner, or every
// top-level window when it has none (task-modal). Only windows that were
// enabled are touched, and each is enabled again at the end if it still
// exists.
class ModalBlock {
public:
    explicit ModalBlock(HWND owner);
    ~ModalBlock();
    const std::vector<HWND>& Blocked() const { return m_disabled; }  // the windows it disabled
    ModalBlock(const ModalBlock&) = delete;
    ModalBlock& operator=(const ModalBlock&) = delete;

private:
    std::vector<HWND> m_disabled;
};

}  // namespace fw::detail
