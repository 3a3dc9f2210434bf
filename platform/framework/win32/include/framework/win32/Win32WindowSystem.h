// The Win32 window system: frames as windows of a registered class, dialogs
// from in-memory templates by the system's dialog manager, MessageBox, GDI
// painting and the system's message loop.
#pragma once

#include <framework/backend/WindowSystem.h>

namespace fw::win32 {

using fw::backend::NativeWindow;
using fw::backend::PaintSurface;

class Win32WindowSystem final : public fw::backend::WindowSystem {
public:
    bool CreateFrame(NativeWindow& window) override;
    bool CreateDialog(NativeWindow& window) override;
    void DestroyWindow(NativeWindow& window) override;
    void ApplyEnabled(NativeWindow& window) override;
    void Show(NativeWindow& window, int showCommand) override;
    RECT ClientRect(const NativeWindow& window) const override;
    void Invalidate(NativeWindow& window, LPCRECT rect, bool erase) override;
    void Update(NativeWindow& window) override;
    PaintSurface* BeginPaint(NativeWindow& window) override;
    void EndPaint(NativeWindow& window, PaintSurface* surface) override;
    bool ControlText(const NativeWindow& dialog, int id, CString& text) const override;
    bool SetControlText(NativeWindow& dialog, int id, std::string_view text) override;
    void FocusControl(NativeWindow& dialog, int id) override;
    int FocusedControl(const NativeWindow& dialog) const override;
    void RunModal(NativeWindow& dialog) override;
    void EndModal(NativeWindow& dialog) override;
    int MessageBox(NativeWindow* owner, const CString& text, const CString& caption, UINT type,
                   const std::vector<HWND>& blocked) override;
    int RunMessageLoop() override;
    void PostQuit(int exitCode) override;
};

// Installs a Win32WindowSystem for its lifetime, asking nothing of the
// system yet; at the end every window left is destroyed and the system
// installed before it serves again (none in the program; the headless one in
// a test that links it).
class ScopedWin32WindowSystem {
public:
    ScopedWin32WindowSystem();
    ~ScopedWin32WindowSystem();
    ScopedWin32WindowSystem(const ScopedWin32WindowSystem&) = delete;
    ScopedWin32WindowSystem& operator=(const ScopedWin32WindowSystem&) = delete;

    // Whether the system can make windows (false, with the reason, for
    // instance where there is no display). Asked of the system the first
    // time, by making a window that is never shown: a program asks only once
    // a window it wanted could not be made, so that a start with a display
    // makes no window but its own.
    bool Started() const;
    const std::string& Reason() const;

private:
    void Check() const;

    Win32WindowSystem m_system;
    fw::backend::WindowSystem* m_previous = nullptr;
    mutable bool m_checked = false;
    mutable bool m_started = false;
    mutable std::string m_reason;
};

}  // namespace fw::win32
