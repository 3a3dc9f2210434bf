// Dialogs: created by the system's dialog manager from the in-memory
// template, reported to the framework through the dialog procedure, run in
// a modal loop of our own so that the framework decides when they end.
#include "Win32.h"

namespace fw::win32::sys {

namespace {

using detail::CookieOf;

HWND Handle(Window window) { return static_cast<HWND>(window); }

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        detail::SetCookie(dialog, reinterpret_cast<void*>(lParam));
        return TRUE;  // the framework sets the focus itself once it has the window
    }
    if (message == WM_NCDESTROY) {
        detail::SetCookie(dialog, nullptr);
        return FALSE;
    }
    void* cookie = CookieOf(dialog);
    EventSink* sink = detail::Sink();
    if (!cookie || !sink) return FALSE;
    switch (message) {
    case WM_COMMAND:
        // Buttons (clicked, or Enter and Escape through the dialog manager)
        // and the controls' notifications.
        sink->Command(cookie, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_CLOSE: sink->Close(cookie); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

Window MakeDialog(const DialogDesc& desc) {
    // Shown by the framework once it has initialised the dialog, as the
    // dialog manager shows a visible dialog after WM_INITDIALOG.
    DialogDesc hidden = desc;
    hidden.style &= ~DWORD(WS_VISIBLE);
    const std::vector<std::uint8_t> bytes = DialogTemplateBytes(hidden);
    HWND dialog = ::CreateDialogIndirectParamW(detail::Instance(), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                               Handle(desc.owner), DialogProc, reinterpret_cast<LPARAM>(desc.cookie));
    return dialog;
}

bool ControlText(Window dialog, int id, std::string& text) {
    HWND control = ::GetDlgItem(Handle(dialog), id);
    if (!control) return false;
    const int length = ::GetWindowTextLengthW(control);
    std::wstring wide(std::size_t(length > 0 ? length : 0) + 1, L'\0');
    const int copied = ::GetWindowTextW(control, wide.data(), int(wide.size()));
    wide.resize(std::size_t(copied > 0 ? copied : 0));
    text = Utf8(wide);
    return true;
}

bool SetControlText(Window dialog, int id, std::string_view text) {
    HWND control = ::GetDlgItem(Handle(dialog), id);
    if (!control) return false;
    return ::SetWindowTextW(control, Wide(text).c_str()) != FALSE;
}

void FocusControl(Window dialog, int id) {
    HWND control = ::GetDlgItem(Handle(dialog), id);
    // WM_NEXTDLGCTL, so that the dialog manager also moves the default
    // button's mark as it does for Tab.
    if (control) ::SendMessageW(Handle(dialog), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

int FocusedControl(Window dialog) {
    HWND focus = ::GetFocus();
    if (!focus || !::IsChild(Handle(dialog), focus)) return 0;
    return short(::GetDlgCtrlID(focus));
}

void RunModal(Window window) {
    HWND dialog = Handle(window);
    MSG message{};
    while (::IsWindow(dialog) && !detail::ModalEnded(dialog)) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // The quit message belongs to the application's loop.
            ::PostQuitMessage(int(message.wParam));
            break;
        }
        if (got == -1) break;
        if (::IsDialogMessageW(dialog, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    detail::ForgetModal(dialog);
}

void EndModal(Window window) {
    HWND dialog = Handle(window);
    detail::EndModalLoop(dialog);
    ::PostMessageW(dialog, WM_NULL, 0, 0);  // wakes the loop if it waits
}

}  // namespace fw::win32::sys
