#include "WindowFacts.h"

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

std::wstring Wide(const std::string& text) {
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(std::size_t(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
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
        script.facts->frameActiveAfter = ::GetActiveWindow() == script.frame;
        ::PostMessageW(script.frame, WM_COMMAND, MAKEWPARAM(script.exitCommand, 0), 0);
        ::KillTimer(nullptr, timer);
        script.step = 3;
        break;
    default: break;
    }
}

// ---- The refusal script ------------------------------------------------------

void SendKey(WORD virtualKey) {
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = virtualKey;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

void SendCharacter(wchar_t c) {
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wScan = inputs[1].ki.wScan = WORD(c);
    inputs[0].ki.dwFlags = KEYEVENTF_UNICODE;
    inputs[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

// A left click at a point of the screen, through the system's input.
void SendClick(POINT at) {
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = LONG((at.x * 65535 + width / 2) / (width - 1));
        input.mi.dy = LONG((at.y * 65535 + height / 2) / (height - 1));
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(3, inputs, sizeof(INPUT));
}

std::vector<std::pair<int, std::string>> EditTexts(HWND dialog, const RefusalRow& row) {
    std::vector<std::pair<int, std::string>> texts;
    for (const auto& [id, text] : row.texts) texts.emplace_back(id, WindowText(::GetDlgItem(dialog, id)));
    return texts;
}

int FocusedControlOf(HWND dialog) {
    HWND focus = ::GetFocus();
    return focus && ::IsChild(dialog, focus) ? short(::GetDlgCtrlID(focus)) : 0;
}

struct BoxSearch {
    HWND dialog;
    HWND box = nullptr;
};

BOOL CALLBACK FindBox(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<BoxSearch*>(param);
    wchar_t name[16];
    ::GetClassNameW(window, name, 16);
    if (window != search->dialog && ::IsWindowVisible(window) && std::wstring(name) == L"#32770") {
        search->box = window;
        return FALSE;
    }
    return TRUE;
}

// The visible dialog-class window of this thread other than `dialog`: the
// message box.
HWND OpenBox(HWND dialog) {
    BoxSearch search{dialog};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&search));
    return search.box;
}

struct RefusalScript {
    std::wstring caption;
    RefusalRow row;
    RefusalFacts* facts = nullptr;
    HWND dialog = nullptr;
    HWND box = nullptr;
    int step = 0;
    int ticks = 0;  // in the current step
    DWORD deadline = 0;
    UINT_PTR timer = 0;
};
RefusalScript refusal;

// Input that must change nothing leaves no state to wait for: these ticks
// are given for it to be taken in before the texts are read.
constexpr int kNothingHappensTicks = 4;
constexpr int kFocusWaitTicks = 400;  // 10 s for the focus, a key's effect, Escape: only a fault waits that long

void EndRefusalScript(UINT_PTR timer) {
    ::KillTimer(nullptr, timer);
    refusal.step = -1;
}

void Next(int step) {
    refusal.step = step;
    refusal.ticks = 0;
}

void CALLBACK RefusalStep(HWND, UINT, UINT_PTR timer, DWORD) {
    RefusalFacts& f = *refusal.facts;
    ++refusal.ticks;
    if (::GetTickCount() > refusal.deadline) {
        if (HWND box = OpenBox(refusal.dialog)) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        if (::IsWindow(refusal.dialog)) ::PostMessageW(refusal.dialog, WM_COMMAND, IDCANCEL, 0);
        EndRefusalScript(timer);
        return;
    }
    HWND dialog = refusal.dialog;
    switch (refusal.step) {
    case 0: {  // the dialog: texts, the focus, Enter
        dialog = ::FindWindowW(L"#32770", refusal.caption.c_str());
        if (!dialog || !::IsWindowVisible(dialog) || !::IsWindowEnabled(dialog)) break;
        refusal.dialog = dialog;
        f.dialogSeen = true;
        for (const auto& [id, text] : refusal.row.texts) ::SetWindowTextW(::GetDlgItem(dialog, id), Wide(text).c_str());
        HWND control = ::GetDlgItem(dialog, refusal.row.focusId);
        ::SetForegroundWindow(dialog);
        ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
        // As a click at the end of the text leaves an edit.
        const LRESULT length = ::GetWindowTextLengthW(control);
        ::SendMessageW(control, EM_SETSEL, WPARAM(length), LPARAM(length));
        Next(1);
        break;
    }
    case 1:  // once the dialog is the foreground window with the focus set
        if (::GetForegroundWindow() != dialog && refusal.ticks < kFocusWaitTicks) break;
        f.focusBefore = FocusedControlOf(dialog);
        SendKey(VK_RETURN);
        Next(2);
        break;
    case 2: {  // the box: what the dialog shows, a key and a click on the dialog
        HWND box = OpenBox(dialog);
        if (!box) break;
        refusal.box = box;
        f.boxSeen = true;
        f.boxOwnedByDialog = ::GetWindow(box, GW_OWNER) == dialog;
        f.dialogEnabledUnderBox = ::IsWindowEnabled(dialog) != FALSE;
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (!::IsWindowEnabled(child)) f.controlsDisabledUnderBox.push_back(short(::GetDlgCtrlID(child)));
        SendCharacter(L'Z');
        RECT cancel;
        ::GetWindowRect(::GetDlgItem(dialog, IDCANCEL), &cancel);
        SendClick(POINT{(cancel.left + cancel.right) / 2, (cancel.top + cancel.bottom) / 2});
        Next(3);
        break;
    }
    case 3:  // the input under the box, which must change nothing; Enter in the box
        if (refusal.ticks < kNothingHappensTicks) break;
        f.textsUnderBox = EditTexts(dialog, refusal.row);
        f.dialogOpenAfterClick = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
        SendKey(VK_RETURN);
        Next(4);
        break;
    case 4:  // the box gone and the dialog enabled again: the focus, a key
        if (::IsWindow(refusal.box) || !::IsWindowEnabled(dialog)) break;
        f.boxGone = true;
        if (FocusedControlOf(dialog) != refusal.row.focusId && refusal.ticks < kFocusWaitTicks) break;
        f.focusAfter = FocusedControlOf(dialog);
        f.dialogActiveAfter = ::GetActiveWindow() == dialog;
        f.textsAfter = EditTexts(dialog, refusal.row);
        SendCharacter(L'Z');
        Next(5);
        break;
    case 5: {  // the key's character in the focused edit (on Go it must change nothing); Escape
        f.textsAfterKey = EditTexts(dialog, refusal.row);
        std::vector<std::pair<int, std::string>> typed = refusal.row.texts;
        for (auto& [id, text] : typed)
            if (id == refusal.row.focusId) text += 'Z';
        if (refusal.ticks < kNothingHappensTicks || (f.textsAfterKey != typed && refusal.ticks < kFocusWaitTicks))
            break;
        SendKey(VK_ESCAPE);
        Next(6);
        break;
    }
    case 6:  // Escape ends the dialog, which stops this script; if it went
             // nowhere, the script ends the dialog
        if (refusal.ticks > kFocusWaitTicks) {
            f.escapeIgnored = true;
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            EndRefusalScript(timer);
        }
        break;
    default: break;
    }
}

// ---- Boxes answered with Enter ------------------------------------------------

struct BoxesScript {
    int left = 0;        // boxes still to answer
    HWND box = nullptr;  // the box answered last
    int* answered = nullptr;
    UINT_PTR timer = 0;
};
BoxesScript boxes;

void CALLBACK BoxesStep(HWND, UINT, UINT_PTR, DWORD) {
    if (boxes.left == 0) return;
    HWND box = OpenBox(nullptr);
    if (!box || box == boxes.box || !::IsWindowEnabled(box)) return;
    boxes.box = box;
    --boxes.left;
    ++*boxes.answered;
    ::SetForegroundWindow(box);
    SendKey(VK_RETURN);
}

}  // namespace

void AnswerBoxesWithEnter(int count, int* answered) {
    boxes = BoxesScript{count, nullptr, answered, 0};
    boxes.timer = ::SetTimer(nullptr, 0, 25, BoxesStep);
}

void StopAnsweringBoxes() {
    ::KillTimer(nullptr, boxes.timer);
    boxes = BoxesScript{};
}

void RunRefusalScript(const std::string& caption, const RefusalRow& row, RefusalFacts* facts, int limitMs) {
    refusal = RefusalScript{};
    refusal.caption = Wide(caption);
    refusal.row = row;
    refusal.facts = facts;
    refusal.deadline = ::GetTickCount() + DWORD(limitMs);
    refusal.timer = ::SetTimer(nullptr, 0, 25, RefusalStep);
}

void StopRefusalScript() {
    if (refusal.step >= 0) ::KillTimer(nullptr, refusal.timer);
    refusal.step = -1;
}

bool IsActiveWindow(void* window) { return ::GetActiveWindow() == static_cast<HWND>(window); }

bool WaitUntilActive(void* window, int limitMs) {
    for (int waited = 0; waited < limitMs && !IsActiveWindow(window); waited += 25) PumpMessages(25);
    return IsActiveWindow(window);
}

void Activate(void* window) { ::SetForegroundWindow(static_cast<HWND>(window)); }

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

void PumpMessages(int milliseconds) {
    ::Sleep(DWORD(milliseconds));
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(int(message.wParam));
            break;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void DropPendingQuit() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
}

}  // namespace wintest
