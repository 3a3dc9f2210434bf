// The seam between the framework's core and a window system.
//
// The core keeps one record per window (NativeWindow) and holds every rule
// that does not depend on the toolkit: message dispatch, which user input a
// disabled window drops, which windows a modal dialog or message box disables.
// A WindowSystem creates, shows and draws the windows. The one installed
// serves them; while none is, a default one does if a library provides it,
// else a system that makes no windows at all.
//
// Only the framework and its backends include this header.
#pragma once

#include <framework/CFont.h>
#include <framework/CString.h>
#include <framework/Resources.h>
#include <framework/Types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CWnd;

namespace fw::backend {

class WindowSystem;

// What a window system keeps for one of its windows.
class WindowImpl {
public:
    virtual ~WindowImpl() = default;
};

}  // namespace fw::backend

// The core's record of one top-level window.
struct NativeWindow {
    enum class Kind { Frame, Dialog };

    Kind kind = Kind::Frame;
    CWnd* object = nullptr;  // the CWnd attached; null once detached
    fw::backend::WindowSystem* system = nullptr;
    HWND owner = nullptr;  // the window this one is owned by, if any
    DWORD style = 0;
    bool enabled = true;
    bool visible = false;
    CString title;
    const MenuResource* menu = nullptr;                 // frames
    const AcceleratorResource* accelerators = nullptr;  // frames
    const IconResource* icon = nullptr;                 // frames
    const DialogTemplate* dialogTemplate = nullptr;     // dialogs
    std::unique_ptr<fw::backend::WindowImpl> impl;
};

// One device context's drawing target, given out by BeginPaint. Coordinates
// are client pixels.
class PaintSurface {
public:
    virtual ~PaintSurface() = default;
    virtual void SelectFont(const LogicalFont* font) = 0;  // null: the default font
    virtual void SetTextAlign(UINT flags) = 0;
    virtual void SetTextColor(COLORREF color) = 0;
    virtual void SetBkMode(int mode) = 0;
    virtual bool TextOut(int x, int y, std::string_view text) = 0;
};

namespace fw::backend {

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Creation of the system's part of a window whose record the core has
    // filled in. False when the window cannot be made.
    virtual bool CreateFrame(NativeWindow& window) = 0;
    virtual bool CreateDialog(NativeWindow& window) = 0;  // from window.dialogTemplate
    // Releases the system's part; input and paint for it must stop at once.
    virtual void DestroyWindow(NativeWindow& window) = 0;

    // The record changed; make the screen follow it.
    virtual void ApplyEnabled(NativeWindow& window) = 0;
    virtual void ApplyTitle(NativeWindow& window) = 0;
    virtual void Show(NativeWindow& window, int showCommand) = 0;

    virtual RECT ClientRect(const NativeWindow& window) const = 0;
    virtual void Invalidate(NativeWindow& window, LPCRECT rect, bool erase) = 0;
    virtual void Update(NativeWindow& window) = 0;  // paint now if anything is invalid
    // Null when nothing can be drawn now.
    virtual PaintSurface* BeginPaint(NativeWindow& window) = 0;
    virtual void EndPaint(NativeWindow& window, PaintSurface* surface) = 0;

    // Dialog controls, by control id. ControlText is false when there is no
    // such control.
    virtual bool ControlText(const NativeWindow& dialog, int id, CString& text) const = 0;
    virtual bool SetControlText(NativeWindow& dialog, int id, std::string_view text) = 0;
    virtual void FocusControl(NativeWindow& dialog, int id) = 0;
    virtual int FocusedControl(const NativeWindow& dialog) const = 0;  // 0 when none

    // Runs a modal loop for the dialog until EndModal is called for it.
    virtual void RunModal(NativeWindow& dialog) = 0;
    virtual void EndModal(NativeWindow& dialog) = 0;

    // Shows a modal message box and returns the button pressed. The core has
    // already disabled what the box blocks: `blocked`, the owner or, for a
    // box without one, every window that was enabled. They stay disabled in
    // the core until the call returns; a system whose own box disables and
    // enables its owners may hand them over to it.
    virtual int MessageBox(NativeWindow* owner, const CString& text, const CString& caption, UINT type,
                           const std::vector<HWND>& blocked) = 0;

    // The application's message loop: returns the code given to PostQuit.
    virtual int RunMessageLoop() = 0;
    virtual void PostQuit(int exitCode) = 0;

    // A font the program created is deleted; a system that keeps what it
    // realised for a font may let it go.
    virtual void ReleaseFont(const LogicalFont&) {}
};

// The window system in use: the installed one, else the default one, else
// one that makes no windows.
WindowSystem& Current();
// Installs a window system for windows created from now on; null goes back
// to the default one. The installed object must outlive its windows.
void Install(WindowSystem* system);
bool IsInstalled();
// The system that serves while none is installed; it must never be
// destroyed.
void InstallDefault(WindowSystem* system);

// Modal dialogs, and message boxes, may run in another system than the one
// in use (null: no longer). Otherwise a dialog runs in the current system and
// a message box in its owner's, or the current one when it has none.
void RouteDialogs(WindowSystem* system);
void RouteMessageBoxes(WindowSystem* system);
WindowSystem& DialogSystem();
WindowSystem& MessageBoxSystem(const NativeWindow* owner);

// The live windows, in creation order.
bool IsWindow(HWND window);
std::vector<HWND> Windows();
// Destroys every window left and detaches it from its object without calling
// the object back. For the end of the entry point.
void DetachAllWindows();

// Input from the user, as a window system reports it. Each is dropped (false)
// when the window is gone or disabled.
bool DeliverCommand(HWND window, UINT id, UINT code = 0);  // WM_COMMAND
bool DeliverClose(HWND window);                            // the close box
// Enter and Escape in a dialog; for a frame, a key through its accelerator
// table (modifiers: FSHIFT | FCONTROL | FALT).
bool DeliverKey(HWND window, WORD virtualKey, BYTE modifiers = 0);

// Messages of the window system itself.
void DeliverPaint(HWND window);  // WM_PAINT, inside BeginPaint's reach
void DeliverSize(HWND window);   // WM_SIZE after the client area changed

// The quit message posted and not yet taken by a message loop; taking it
// clears it. ForgetQuit clears it and the exit code of the last loop.
std::optional<int> PostedQuit();
std::optional<int> TakePostedQuit();
void ForgetQuit();

// The application's name until CWinApp gives one: the executable's base
// name, or the name given here (null: the executable's name again).
void SetApplicationName(LPCTSTR name);

// The running executable's path (from the system, not the command line), and
// its file name without directory and extension: "/opt/x/Tool.bin" gives
// "Tool".
std::string ExecutablePath();
CString ExecutableBaseName();
CString BaseNameWithoutExtension(std::string_view path);

// The command id that Enter in a dialog gives: the focused push button, else
// the default push button, else IDOK.
int DefaultButtonId(const NativeWindow& dialog);

}  // namespace fw::backend
