// The in-memory window system that serves while no real one is installed:
// windows are records with a fixed client size, paint calls go to the paint
// log, dialog controls hold their texts, and modal dialogs are run by the
// test's dialog driver.
#pragma once

#include "Core.h"

namespace fw::detail {

class HeadlessWindowSystem final : public fw::backend::WindowSystem {
public:
    struct Control {
        const DialogItemTemplate* item;
        CString text;
    };
    struct Window final : fw::backend::WindowImpl {
        int width = 0;
        int height = 0;
        bool invalid = false;
        int invalidations = 0;
        std::vector<Control> controls;
        int focus = 0;
    };
    static Window* Of(const NativeWindow& window);
    static Control* FindControl(const NativeWindow& window, int id);

    // The dialog units of headless dialogs: a fixed base of the classic
    // 8-point dialog font.
    static constexpr fw::backend::DialogBaseUnits kDialogBase{6, 13};
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 480;

    void SetDefaultClientSize(int width, int height);
    void SetClientSize(NativeWindow& window, int width, int height);
    void PaintPending();

    bool CreateFrame(NativeWindow& window) override;
    bool CreateDialog(NativeWindow& window) override;
    void DestroyWindow(NativeWindow& window) override;
    void ApplyEnabled(NativeWindow&) override {}
    void ApplyTitle(NativeWindow&) override {}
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
    void RunModal(NativeWindow&) override {}
    void EndModal(NativeWindow&) override {}
    int MessageBox(NativeWindow* owner, const CString& text, const CString& caption, UINT type,
                   const std::vector<HWND>& blocked) override;
    int RunMessageLoop() override;
    void PostQuit(int) override {}

private:
    int m_defaultWidth = kDefaultWidth;
    int m_defaultHeight = kDefaultHeight;
};

}  // namespace fw::detail
