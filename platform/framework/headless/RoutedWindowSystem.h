// While a real window system is installed and a test has set a dialog
// driver or a message-box handler, this system is installed over the real
// one: frames go on to the real system, modal dialogs (while a driver is set)
// and message boxes (while a handler is set) to the headless one. Each
// window it creates is handed to the system that made it, so only the
// creation and the boxes pass through here.
#pragma once

#include "HeadlessWindowSystem.h"

namespace fw::headless {

class RoutedWindowSystem final : public fw::backend::WindowSystem {
public:
    // Installs the router over the system in use when dialogs or boxes go
    // to the headless system while that one is a real one, and takes it away
    // again once neither does.
    void Route(bool dialogs, bool messageBoxes);

    bool CreateFrame(NativeWindow& window) override;
    bool CreateDialog(NativeWindow& window) override;
    void DestroyWindow(NativeWindow& window) override { Maker(window).DestroyWindow(window); }
    void ApplyEnabled(NativeWindow& window) override { Maker(window).ApplyEnabled(window); }
    void Show(NativeWindow& window, int showCommand) override { Maker(window).Show(window, showCommand); }
    RECT ClientRect(const NativeWindow& window) const override { return Maker(window).ClientRect(window); }
    void Invalidate(NativeWindow& window, LPCRECT rect, bool erase) override {
        Maker(window).Invalidate(window, rect, erase);
    }
    void Update(NativeWindow& window) override { Maker(window).Update(window); }
    PaintSurface* BeginPaint(NativeWindow& window) override { return Maker(window).BeginPaint(window); }
    void EndPaint(NativeWindow& window, PaintSurface* surface) override { Maker(window).EndPaint(window, surface); }
    bool ControlText(const NativeWindow& dialog, int id, CString& text) const override {
        return Maker(dialog).ControlText(dialog, id, text);
    }
    bool SetControlText(NativeWindow& dialog, int id, std::string_view text) override {
        return Maker(dialog).SetControlText(dialog, id, text);
    }
    void FocusControl(NativeWindow& dialog, int id) override { Maker(dialog).FocusControl(dialog, id); }
    int FocusedControl(const NativeWindow& dialog) const override { return Maker(dialog).FocusedControl(dialog); }
    void RunModal(NativeWindow& dialog) override { Maker(dialog).RunModal(dialog); }
    void EndModal(NativeWindow& dialog) override { Maker(dialog).EndModal(dialog); }
    int MessageBox(NativeWindow* owner, const CString& text, const CString& caption, UINT type,
                   const std::vector<HWND>& blocked) override;
    int RunMessageLoop() override { return m_real->RunMessageLoop(); }
    void PostQuit(int exitCode) override { m_real->PostQuit(exitCode); }
    void ReleaseFont(const LogicalFont& font) override { m_real->ReleaseFont(font); }

private:
    // The system that made the window: the one its record names, unless the
    // record still names the router (a call before creation ended).
    fw::backend::WindowSystem& Maker(const NativeWindow& window) const {
        return window.system && window.system != this ? *window.system : *m_real;
    }

    fw::backend::WindowSystem* m_real = nullptr;  // while installed
    bool m_dialogs = false;
    bool m_messageBoxes = false;
};

}  // namespace fw::headless
