// The Qt 6 Widgets window system: frames as QMainWindow, dialogs as QDialog,
// message boxes as QMessageBox, painting with QPainter. A QApplication must
// exist while it is installed.
#pragma once

#include <framework/backend/WindowSystem.h>

namespace fw::qt {

using fw::backend::NativeWindow;
using fw::backend::PaintSurface;

class QtWindowSystem final : public fw::backend::WindowSystem {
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

// Installs a QtWindowSystem for its lifetime; at the end every window left is
// destroyed and the system installed before it serves again (none in the
// program; the headless one in a test that links it).
class ScopedQtWindowSystem {
public:
    ScopedQtWindowSystem();
    ~ScopedQtWindowSystem();
    ScopedQtWindowSystem(const ScopedQtWindowSystem&) = delete;
    ScopedQtWindowSystem& operator=(const ScopedQtWindowSystem&) = delete;

private:
    QtWindowSystem m_system;
    fw::backend::WindowSystem* m_previous = nullptr;
};

}  // namespace fw::qt
