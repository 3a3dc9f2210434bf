// The input a dialog driver gives an open modal dialog of the headless window
// system, as its user would.
#pragma once

#include "HeadlessWindowSystem.h"

#include <framework/CDialog.h>

namespace fw::headless {

class DialogRunner final : public fw::testing::DialogInput {
public:
    explicit DialogRunner(NativeWindow& dialog);

    // Runs the driver, then cancels the dialog if the driver left it open.
    void Drive(const fw::testing::DialogDriver& driver);

    CDialog& Dialog() override { return m_dialog; }
    void SetText(int controlId, const CString& text) override;
    CString Text(int controlId) const override;
    void Click(int buttonId) override;
    void PressEnter() override;
    void PressEscape() override;
    void CloseBox() override;
    bool IsOpen() const override;
    UINT TemplateId() const override { return m_templateId; }
    HWND Window() const override;
    CString Caption() const override { return m_dialog.GetWindowText(); }
    int FocusedControl() const override;
    void Focus(int controlId) override;
    std::optional<int> Result() const override { return m_dialog.ModalResult(); }

private:
    // A control that takes the user's input now: the dialog is open and
    // enabled (no message box blocks it).
    HeadlessWindowSystem::Control* Input(int controlId) const;

    CDialog& m_dialog;
    UINT m_templateId;
};

}  // namespace fw::headless
