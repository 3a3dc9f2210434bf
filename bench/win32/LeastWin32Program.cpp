// The least Win32 program with the tool's main window: the peer of the
// Windows program's start-up benchmark. One window class with the system's
// icon, a window of the system's default size titled "Tarvelo" with the
// tool's menu bar (Admin: Configure, Verify, a separator, Exit), and the
// banner text drawn on every paint. It imports the Windows Sockets DLL as the
// tool does, and calls nothing of it. Written straight against the system,
// as small as such a program is written by hand.
#include "res/Resource.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <winsock.h>

namespace {

// Taken, never called: the program imports wsock32.dll as the tool does, so
// that the system loads the same libraries for both.
[[maybe_unused]] volatile auto socketsImport = &WSAStartup;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HFONT font = CreateFontW(75, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, nullptr);
        HGDIOBJ previous = SelectObject(dc, font);
        RECT client;
        GetClientRect(window, &client);
        SetTextAlign(dc, TA_CENTER | TA_BASELINE);
        SetTextColor(dc, RGB(0, 0, 0xFF));
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, client.right / 2, client.bottom / 2, L"Tarvelo", 7);
        SelectObject(dc, previous);
        DeleteObject(font);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == ID_ADMIN_EXIT) DestroyWindow(window);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

HMENU MenuBar() {
    HMENU admin = CreatePopupMenu();
    AppendMenuW(admin, MF_STRING, ID_ADMIN_CONFIGURE, L"&Configure");
    AppendMenuW(admin, MF_STRING, ID_ADMIN_VERIFY, L"&Verify");
    AppendMenuW(admin, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(admin, MF_STRING, ID_ADMIN_EXIT, L"E&xit");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(admin), L"&Admin");
    return bar;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));      // IDI_APPLICATION
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"LeastWin32Program";
    if (!RegisterClassW(&wc)) return 1;
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"Tarvelo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, MenuBar(), instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
