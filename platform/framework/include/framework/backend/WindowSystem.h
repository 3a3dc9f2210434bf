// The seam between the framework's core and a window system.
//
// The core keeps one record per window (NativeWindow.h) and holds every rule
// that does not depend on the toolkit: message dispatch, which user input a
// disabled window drops, which windows a modal dialog or message box disables.
// A WindowSystem creates, shows and draws the windows. The one installed
// serves them, dialogs and message boxes included; while none is, a system
// that makes no windows at all does.
//
// Only the framework and its backends include this header.
#pragma once

#include <framework/CFont.h>
#include <framework/CString.h>
#include <framework/Types.h>
#include <framework/backend/NativeWindow.h>
#include <framework/backend/PaintSurface.h>

#include <string_view>
#include <vector>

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

// The window system in use: the installed one, else one that makes no
// windows.
WindowSystem& Current();
// Installs a window system for windows created from now on (null: none) and
// returns the one installed before, for its caller to put back. The installed
// object must outlive its windows.
WindowSystem* Install(WindowSystem* system);

}  // namespace fw::backend
