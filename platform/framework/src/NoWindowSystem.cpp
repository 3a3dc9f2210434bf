// The window system of last resort: nothing can be shown, so nothing is made.
#include "Core.h"

namespace fw::detail {

namespace {

using fw::backend::NativeWindow;
using fw::backend::PaintSurface;

class NoSystem final : public fw::backend::WindowSystem {
public:
    bool CreateFrame(NativeWindow&) override { return false; }
    bool CreateDialog(NativeWindow&) override { return false; }
    void DestroyWindow(NativeWindow&) override {}
    void ApplyEnabled(NativeWindow&) override {}
    void Show(NativeWindow&, int) override {}
    RECT ClientRect(const NativeWindow&) const override { return RECT{}; }
    void Invalidate(NativeWindow&, LPCRECT, bool) override {}
    void Update(NativeWindow&) override {}
    PaintSurface* BeginPaint(NativeWindow&) override { return nullptr; }
    void EndPaint(NativeWindow&, PaintSurface*) override {}
    bool ControlText(const NativeWindow&, int, CString&) const override { return false; }
    bool SetControlText(NativeWindow&, int, std::string_view) override { return false; }
    void FocusControl(NativeWindow&, int) override {}
    int FocusedControl(const NativeWindow&) const override { return 0; }
    void RunModal(NativeWindow&) override {}
    void EndModal(NativeWindow&) override {}
    int MessageBox(NativeWindow*, const CString&, const CString&, UINT, const std::vector<HWND>&) override {
        return IDOK;
    }
    int RunMessageLoop() override { return fw::backend::TakePostedQuit().value_or(-1); }
    void PostQuit(int) override {}
};

}  // namespace

fw::backend::WindowSystem& NoWindowSystem() {
    // Never destroyed, like the window registry it serves.
    static NoSystem* system = new NoSystem;
    return *system;
}

}  // namespace fw::detail
