// The in-memory window system, installed as soon as a program links (and
// uses) this library, and serving while no real one is installed over it:
// windows are records with a fixed client size, paint calls go to the paint
// log, dialog controls hold their texts, modal dialogs are run by the test's
// dialog driver and message boxes answered by its handler.
#pragma once

#include <framework/Testing.h>
#include <framework/backend/DialogLayout.h>
#include <framework/backend/Input.h>
#include <framework/backend/Quit.h>
#include <framework/backend/WindowRegistry.h>
#include <framework/backend/WindowSystem.h>

#include <optional>
#include <vector>

namespace fw::headless {

using fw::backend::NativeWindow;
using fw::backend::PaintSurface;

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

    // While a handler is set, every message box comes here; while a driver
    // is set, every modal dialog does, also while a real system is installed
    // (RoutedWindowSystem.h).
    void SetMessageBoxHandler(fw::testing::MessageBoxHandler handler);
    void SetDialogDriver(fw::testing::DialogDriver driver);

    // True while it is the system in use: no real one is installed over it.
    bool InUse() const;

    // The paint log is kept while no real window system is installed.
    void RecordPaint(fw::testing::PaintCall call);
    const std::vector<fw::testing::PaintCall>& PaintLog() const { return m_paintLog; }
    void ClearPaintLog() { m_paintLog.clear(); }

    bool CreateFrame(NativeWindow& window) override;
    bool CreateDialog(NativeWindow& window) override;
    void DestroyWindow(NativeWindow& window) override;
    void ApplyEnabled(NativeWindow&) override {}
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
    // The test's driver is the user; with none, nobody is and the dialog is
    // cancelled.
    void RunModal(NativeWindow& dialog) override;
    void EndModal(NativeWindow&) override {}
    int MessageBox(NativeWindow* owner, const CString& text, const CString& caption, UINT type,
                   const std::vector<HWND>& blocked) override;
    int RunMessageLoop() override;
    void PostQuit(int exitCode) override { m_postedQuit = exitCode; }
    // The quit posted while it served, until a message loop takes it.
    std::optional<int> PostedQuit() const { return m_postedQuit; }
    void TakePostedQuit();
    void ReleaseFont(const LogicalFont& font) override;

private:
    int m_defaultWidth = kDefaultWidth;
    int m_defaultHeight = kDefaultHeight;
    fw::testing::MessageBoxHandler m_messageBoxHandler;
    fw::testing::DialogDriver m_dialogDriver;
    std::vector<fw::testing::PaintCall> m_paintLog;
    std::optional<int> m_postedQuit;
};

// The one headless system, never destroyed. Linking this library installs it.
HeadlessWindowSystem& HeadlessSystem();

}  // namespace fw::headless
