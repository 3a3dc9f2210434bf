#include "WindowProbe.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>

namespace wintest {

namespace {

std::string Utf8(const wchar_t* text, int length) {
    if (length <= 0) return std::string();
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

std::string WindowText(HWND window) {
    wchar_t text[512];
    return Utf8(text, ::GetWindowTextW(window, text, 512));
}

std::vector<MenuItemFacts> MenuItems(HMENU menu) {
    std::vector<MenuItemFacts> items;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MenuItemFacts item;
        wchar_t text[256];
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 256;
        if (!::GetMenuItemInfoW(menu, UINT(i), TRUE, &info)) continue;
        item.separator = (info.fType & MFT_SEPARATOR) != 0;
        item.popup = info.hSubMenu != nullptr;
        if (!item.separator) item.text = Utf8(text, int(info.cch));
        item.id = item.popup || item.separator ? 0 : info.wID;
        item.grayed = (info.fState & MFS_GRAYED) != 0;
        item.checked = (info.fState & MFS_CHECKED) != 0;
        if (item.popup) item.items = MenuItems(info.hSubMenu);
        items.push_back(std::move(item));
    }
    return items;
}

// The pixels of a bitmap as 32-bit top-down rows, 0x00RRGGBB.
std::vector<std::uint32_t> Pixels(HDC dc, HBITMAP bitmap, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    ::GetDIBits(dc, bitmap, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

IconFacts ReadIcon(HICON icon) {
    IconFacts facts;
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info)) return facts;
    BITMAP color{};
    ::GetObjectW(info.hbmColor, sizeof color, &color);
    HDC dc = ::GetDC(nullptr);
    const std::vector<std::uint32_t> rgb = Pixels(dc, info.hbmColor, color.bmWidth, color.bmHeight);
    const std::vector<std::uint32_t> mask = Pixels(dc, info.hbmMask, color.bmWidth, color.bmHeight);
    ::ReleaseDC(nullptr, dc);
    facts.width = color.bmWidth;
    facts.height = color.bmHeight;
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        const std::uint32_t p = rgb[i] & 0xFFFFFF;  // 0x00RRGGBB
        facts.colors.push_back(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
        facts.opaque.push_back((mask[i] & 0xFFFFFF) == 0);
    }
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return facts;
}

struct AboutScript {
    HWND frame = nullptr;
    std::wstring caption;
    std::vector<std::vector<int>> templateRects;
    unsigned exitCommand = 0;
    DialogFacts* facts = nullptr;
    HWND dialog = nullptr;
    int step = 0;
    DWORD deadline = 0;
    int timeoutExit = 0;
};
AboutScript script;

void CALLBACK ScriptStep(HWND, UINT, UINT_PTR timer, DWORD) {
    if (::GetTickCount() > script.deadline) {
        ::KillTimer(nullptr, timer);
        ::PostQuitMessage(script.timeoutExit);
        return;
    }
    switch (script.step) {
    case 0:  // F1 to the frame, through the message loop and its accelerators
        ::PostMessageW(script.frame, WM_KEYDOWN, VK_F1, 0x003B0001);
        script.step = 1;
        break;
    case 1: {
        HWND dialog = ::FindWindowW(L"#32770", script.caption.c_str());
        if (!dialog || !::IsWindowVisible(dialog)) break;
        script.dialog = dialog;
        DialogFacts& f = *script.facts;
        f.seen = true;
        f.caption = WindowText(dialog);
        f.ownerIsFrame = ::GetWindow(dialog, GW_OWNER) == script.frame;
        f.ownerEnabled = ::IsWindowEnabled(script.frame) != FALSE;
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            ControlFacts c;
            c.id = short(::GetDlgCtrlID(child));
            wchar_t name[64];
            c.className = Utf8(name, ::GetClassNameW(child, name, 64));
            c.text = WindowText(child);
            RECT r;
            ::GetWindowRect(child, &r);
            ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
            c.x = r.left;
            c.y = r.top;
            c.width = r.right - r.left;
            c.height = r.bottom - r.top;
            f.controls.push_back(c);
        }
        for (const std::vector<int>& t : script.templateRects) {
            RECT r{t[0], t[1], t[0] + t[2], t[1] + t[3]};
            ::MapDialogRect(dialog, &r);
            f.mapped.push_back({int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)});
        }
        // Escape in the dialog, through the dialog manager of its modal loop.
        ::PostMessageW(::GetWindow(dialog, GW_CHILD), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        script.step = 2;
        break;
    }
    case 2:
        if (::IsWindow(script.dialog)) break;
        script.facts->closed = true;
        script.facts->frameEnabledAfter = ::IsWindowEnabled(script.frame) != FALSE;
        ::PostMessageW(script.frame, WM_COMMAND, MAKEWPARAM(script.exitCommand, 0), 0);
        ::KillTimer(nullptr, timer);
        script.step = 3;
        break;
    default:
        break;
    }
}

}  // namespace

FrameFacts ReadFrame(void* window) {
    HWND frame = static_cast<HWND>(window);
    FrameFacts facts;
    facts.title = WindowText(frame);
    facts.classStyle = unsigned(::GetClassLongW(frame, GCL_STYLE));
    facts.background = std::uintptr_t(::GetClassLongPtrW(frame, GCLP_HBRBACKGROUND));
    HMENU menu = ::GetMenu(frame);
    facts.hasMenu = menu != nullptr;
    if (menu) facts.menu = MenuItems(menu);
    facts.icon = ReadIcon(reinterpret_cast<HICON>(::GetClassLongPtrW(frame, GCLP_HICON)));
    return facts;
}

ClientPicture PaintedClient(void* window, int clientWidth, int clientHeight, std::uint32_t color) {
    HWND frame = static_cast<HWND>(window);
    RECT outer{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&outer, DWORD(::GetWindowLongW(frame, GWL_STYLE)), ::GetMenu(frame) != nullptr,
                         DWORD(::GetWindowLongW(frame, GWL_EXSTYLE)));
    ::SetWindowPos(frame, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::UpdateWindow(frame);
    // Let the system deliver what the resize asked for.
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(int(message.wParam));
            break;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    ::UpdateWindow(frame);

    RECT client;
    ::GetClientRect(frame, &client);
    ClientPicture picture;
    picture.width = client.right;
    picture.height = client.bottom;
    HDC windowDc = ::GetDC(frame);
    HDC memory = ::CreateCompatibleDC(windowDc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(windowDc, picture.width, picture.height);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, picture.width, picture.height, windowDc, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    const std::vector<std::uint32_t> pixels = Pixels(memory, bitmap, picture.width, picture.height);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(frame, windowDc);

    const std::uint32_t wanted = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    Ink& ink = picture.ink;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if ((pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] & 0xFFFFFF) != wanted) continue;
            if (ink.count == 0) ink = Ink{0, x, y, x + 1, y + 1};
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x + 1);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    return picture;
}

void RunAboutScript(void* frame, const std::string& caption, const std::vector<std::vector<int>>& templateRects,
                    unsigned exitCommand, DialogFacts* facts, int limitMs, int timeoutExit) {
    script = AboutScript{};
    script.frame = static_cast<HWND>(frame);
    script.caption = std::wstring(caption.begin(), caption.end());
    script.templateRects = templateRects;
    script.exitCommand = exitCommand;
    script.facts = facts;
    script.deadline = ::GetTickCount() + DWORD(limitMs);
    script.timeoutExit = timeoutExit;
    ::SetTimer(nullptr, 0, 50, ScriptStep);
}

void DropPendingQuit() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
}

}  // namespace wintest
