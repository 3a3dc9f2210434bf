// The input a dialog driver gives a headless modal dialog.
#include "DialogRunner.h"

namespace fw::headless {

DialogRunner::DialogRunner(NativeWindow& dialog)
    : m_dialog(static_cast<CDialog&>(*dialog.object)),
      m_templateId(dialog.dialogTemplate ? dialog.dialogTemplate->id : 0) {}

void DialogRunner::Drive(const fw::testing::DialogDriver& driver) {
    if (driver) driver(*this);
    if (IsOpen()) PressEscape();
    if (IsOpen()) m_dialog.EndDialog(IDCANCEL);
}

void DialogRunner::SetText(int controlId, const CString& text) {
    auto* control = Input(controlId);
    if (!control || control->item->kind != DialogItemTemplate::Kind::Edit) return;
    HeadlessSystem().FocusControl(*Window(), controlId);
    control->text = text;
}

CString DialogRunner::Text(int controlId) const {
    CString text;
    if (HWND window = Window()) HeadlessSystem().ControlText(*window, controlId, text);
    return text;
}

void DialogRunner::Click(int buttonId) {
    auto* control = Input(buttonId);
    if (!control || control->item->kind != DialogItemTemplate::Kind::Button) return;
    HeadlessSystem().FocusControl(*Window(), buttonId);
    fw::backend::DeliverCommand(Window(), UINT(buttonId), BN_CLICKED);
}

void DialogRunner::PressEnter() { fw::backend::DeliverKey(Window(), VK_RETURN); }

void DialogRunner::PressEscape() { fw::backend::DeliverKey(Window(), VK_ESCAPE); }

void DialogRunner::CloseBox() {
    HWND window = Window();
    if (window && (window->style & WS_SYSMENU)) fw::backend::DeliverClose(window);
}

bool DialogRunner::IsOpen() const { return Window() && !m_dialog.ModalResult(); }

HWND DialogRunner::Window() const { return fw::backend::IsWindow(m_dialog.m_hWnd) ? m_dialog.m_hWnd : nullptr; }

int DialogRunner::FocusedControl() const {
    HWND window = Window();
    return window ? HeadlessSystem().FocusedControl(*window) : 0;
}

void DialogRunner::Focus(int controlId) {
    if (Input(controlId)) HeadlessSystem().FocusControl(*Window(), controlId);
}

HeadlessWindowSystem::Control* DialogRunner::Input(int controlId) const {
    HWND window = Window();
    if (!window || !window->enabled || m_dialog.ModalResult()) return nullptr;
    return HeadlessWindowSystem::FindControl(*window, controlId);
}

}  // namespace fw::headless
