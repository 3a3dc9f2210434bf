// What every window of the backend shares: start-up, destruction, state,
// title, showing, the client area and its invalidation.
#include "Win32.h"

namespace fw::win32::sys {

namespace {

HWND Handle(Window window) { return static_cast<HWND>(window); }

}  // namespace

void Initialise(EventSink* sink) { detail::SetSink(sink); }

bool CanMakeWindows(std::string& reason) {
    ::SetLastError(0);  // the reason is this window's, not a window's before it
    HWND trial =
        ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, detail::Instance(), nullptr);
    if (!trial) {
        const DWORD error = ::GetLastError();
        reason = "the system cannot create a window";
        if (error != 0) reason += " (error " + std::to_string(error) + ")";
        return false;
    }
    ::DestroyWindow(trial);
    return true;
}

void Destroy(Window window) {
    HWND handle = Handle(window);
    detail::SetCookie(handle, nullptr);  // no reports from here on
    detail::DropAccelerators(handle);
    detail::ForgetModal(handle);
    if (::IsWindow(handle)) ::DestroyWindow(handle);
}

bool IsAlive(Window window) { return window && ::IsWindow(Handle(window)); }

void Enable(Window window, bool enabled) { ::EnableWindow(Handle(window), enabled ? TRUE : FALSE); }


std::string Title(Window window) {
    const int length = ::GetWindowTextLengthW(Handle(window));
    if (length <= 0) return std::string();
    std::wstring text(std::size_t(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(Handle(window), text.data(), length + 1);
    text.resize(std::size_t(copied > 0 ? copied : 0));
    return Utf8(text);
}

void Show(Window window, int showCommand) { ::ShowWindow(Handle(window), showCommand); }

Rect ClientRect(Window window) {
    RECT r{};
    if (!::GetClientRect(Handle(window), &r)) return Rect{};
    return Rect{r.left, r.top, r.right, r.bottom};
}

void Invalidate(Window window, const Rect* rect, bool erase) {
    if (rect) {
        RECT r{rect->left, rect->top, rect->right, rect->bottom};
        ::InvalidateRect(Handle(window), &r, erase ? TRUE : FALSE);
    } else {
        ::InvalidateRect(Handle(window), nullptr, erase ? TRUE : FALSE);
    }
}

void Update(Window window) { ::UpdateWindow(Handle(window)); }

}  // namespace fw::win32::sys
