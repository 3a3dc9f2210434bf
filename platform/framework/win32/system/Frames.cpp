// Frame windows: one window class per class icon, the menu built with
// CreateMenu/AppendMenu, the accelerator table with CreateAcceleratorTable,
// and the window procedure that reports to the framework.
#include "Icons.h"

#include <map>
#include <string>

namespace fw::win32::sys {

namespace {

using detail::CookieOf;
using detail::Sink;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        detail::SetCookie(window, create->lpCreateParams);
    }
    if (message == WM_NCDESTROY) detail::SetCookie(window, nullptr);
    void* cookie = CookieOf(window);
    EventSink* sink = Sink();
    if (!cookie || !sink) return ::DefWindowProcW(window, message, wParam, lParam);

    switch (message) {
    case WM_COMMAND:
        // Menu items and accelerators (lParam 0) carry code 0 for the
        // framework, whichever of the two sent them.
        sink->Command(cookie, LOWORD(wParam), lParam == 0 ? 0u : unsigned(HIWORD(wParam)));
        return 0;
    case WM_CLOSE: sink->Close(cookie); return 0;
    case WM_PAINT:
        detail::TakeBeginPaintNote(window);
        sink->Paint(cookie);
        // Nothing painted (no handler): the default handling validates.
        if (!detail::TakeBeginPaintNote(window)) return ::DefWindowProcW(window, message, wParam, lParam);
        return 0;
    case WM_SIZE: sink->Resized(cookie); break;
    default: break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// The class of frames with this icon, registered once.
const wchar_t* FrameClass(const void* iconKey, const IconPicture& picture) {
    static std::map<const void*, std::wstring> classes;
    auto found = classes.find(iconKey);
    if (found != classes.end()) return found->second.c_str();

    std::wstring name = L"FwFrame" + std::to_wstring(classes.size() + 1);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = detail::Instance();
    wc.hIcon = detail::CreateIconFromPicture(picture);
    if (!wc.hIcon) wc.hIcon = ::LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));             // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name.c_str();
    if (!::RegisterClassExW(&wc)) return nullptr;
    return classes.emplace(iconKey, std::move(name)).first->second.c_str();
}

bool AppendEntries(HMENU menu, const std::vector<MenuEntry>& entries) {
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::Separator:
            if (!::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr)) return false;
            break;
        case MenuEntry::Kind::Popup: {
            HMENU popup = ::CreatePopupMenu();
            if (!popup || !AppendEntries(popup, entry.items)) return false;
            if (!::AppendMenuW(menu, MF_POPUP | MF_STRING | entry.flags, reinterpret_cast<UINT_PTR>(popup),
                               Wide(entry.text).c_str()))
                return false;
            break;
        }
        case MenuEntry::Kind::Command:
            if (!::AppendMenuW(menu, MF_STRING | entry.flags, entry.id, Wide(entry.text).c_str())) return false;
            break;
        }
    }
    return true;
}

HMENU BuildMenu(const std::vector<MenuEntry>& entries) {
    HMENU menu = ::CreateMenu();
    if (menu && !AppendEntries(menu, entries)) {
        ::DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

HACCEL BuildAccelerators(const std::vector<Accelerator>& entries) {
    if (entries.empty()) return nullptr;
    std::vector<ACCEL> table;
    for (const Accelerator& entry : entries) table.push_back(ACCEL{entry.flags, entry.key, entry.command});
    return ::CreateAcceleratorTableW(table.data(), int(table.size()));
}

}  // namespace

Window MakeFrame(const FrameDesc& desc) {
    const wchar_t* className = FrameClass(desc.iconKey, desc.icon);
    if (!className) return nullptr;
    HMENU menu = desc.hasMenu ? BuildMenu(desc.menu) : nullptr;
    HWND window = ::CreateWindowExW(0, className, Wide(desc.title).c_str(), desc.style, CW_USEDEFAULT, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, static_cast<HWND>(desc.owner), menu,
                                    detail::Instance(), desc.cookie);
    if (!window) {
        if (menu) ::DestroyMenu(menu);
        return nullptr;
    }
    if (HACCEL table = BuildAccelerators(desc.accelerators)) detail::SetAccelerators(window, table);
    return window;
}

}  // namespace fw::win32::sys
