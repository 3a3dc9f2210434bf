// CDialog: modal dialogs created afresh from their templates.
#include "HeadlessWindowSystem.h"

#include <framework/CDialog.h>
#include <framework/CWinApp.h>

#include <optional>

// The core's access to a dialog's modal state, and the input a dialog driver
// gives a dialog in the headless window system.
class DialogRunner final : public fw::testing::DialogInput {
public:
    explicit DialogRunner(CDialog& dialog) : m_dialog(dialog) {}

    static void Begin(CDialog& dialog) {
        dialog.m_bEnded = false;
        dialog.m_nModalResult = -1;
    }
    static void End(CDialog& dialog, int result) {
        dialog.m_nModalResult = result;
        dialog.m_bEnded = true;
    }
    static bool Ended(const CDialog& dialog) { return dialog.m_bEnded; }
    static int ResultOf(const CDialog& dialog) { return dialog.m_nModalResult; }

    // Runs the driver, then cancels the dialog if the driver left it open.
    void Drive(const fw::testing::DialogDriver& driver) {
        if (driver) driver(*this);
        if (IsOpen()) PressEscape();
        if (IsOpen()) m_dialog.EndDialog(IDCANCEL);
    }

    CDialog& Dialog() override { return m_dialog; }

    void SetText(int controlId, const CString& text) override {
        auto* control = Input(controlId);
        if (!control || control->item->kind != DialogItemTemplate::Kind::Edit) return;
        System().FocusControl(*Window(), controlId);
        control->text = text;
    }

    CString Text(int controlId) const override {
        CString text;
        if (HWND window = Window()) System().ControlText(*window, controlId, text);
        return text;
    }

    void Click(int buttonId) override {
        auto* control = Input(buttonId);
        if (!control || control->item->kind != DialogItemTemplate::Kind::Button) return;
        System().FocusControl(*Window(), buttonId);
        fw::backend::DeliverCommand(Window(), UINT(buttonId), BN_CLICKED);
    }

    void PressEnter() override { fw::backend::DeliverKey(Window(), VK_RETURN); }
    void PressEscape() override { fw::backend::DeliverKey(Window(), VK_ESCAPE); }

    void CloseBox() override {
        HWND window = Window();
        if (window && (window->style & WS_SYSMENU)) fw::backend::DeliverClose(window);
    }

    bool IsOpen() const override { return Window() && !Ended(m_dialog); }
    UINT TemplateId() const override { return m_dialog.m_nIDTemplate; }
    HWND Window() const override {
        return fw::backend::IsWindow(m_dialog.m_hWnd) ? m_dialog.m_hWnd : nullptr;
    }
    CString Caption() const override { return m_dialog.GetWindowText(); }
    int FocusedControl() const override {
        HWND window = Window();
        return window ? System().FocusedControl(*window) : 0;
    }
    void Focus(int controlId) override {
        if (Input(controlId)) System().FocusControl(*Window(), controlId);
    }
    std::optional<int> Result() const override {
        if (!Ended(m_dialog)) return std::nullopt;
        return ResultOf(m_dialog);
    }

private:
    static fw::detail::HeadlessWindowSystem& System() { return fw::detail::HeadlessSystem(); }

    // A control that takes the user's input now: the dialog is open and
    // enabled (no message box blocks it).
    fw::detail::HeadlessWindowSystem::Control* Input(int controlId) const {
        HWND window = Window();
        if (!window || !window->enabled || Ended(m_dialog)) return nullptr;
        return fw::detail::HeadlessWindowSystem::FindControl(*window, controlId);
    }

    CDialog& m_dialog;
};

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

const MessageMap* CDialog::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        OnCommand(IDOK, &CDialog::OnOK),
        OnCommand(IDCANCEL, &CDialog::OnCancel),
    };
    static const MessageMap map{CWnd::GetThisMessageMap(), entries};
    return &map;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_CLOSE:
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

int CDialog::DoModal() {
    if (m_hWnd) return -1;
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_nIDTemplate);
    if (!dialogTemplate) return -1;

    CWnd* ownerObject = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    HWND owner = ownerObject && fw::backend::IsWindow(ownerObject->m_hWnd) ? ownerObject->m_hWnd : nullptr;
    const fw::testing::DialogDriver& driver = fw::detail::DialogDriver();
    fw::backend::WindowSystem& system = driver ? fw::backend::Headless() : fw::backend::Current();

    auto record = std::make_unique<NativeWindow>();
    record->kind = NativeWindow::Kind::Dialog;
    record->object = this;
    record->system = &system;
    record->owner = owner;
    record->style = dialogTemplate->style;
    record->title = dialogTemplate->caption;
    record->dialogTemplate = dialogTemplate;
    if (!system.CreateDialog(*record)) return -1;
    m_hWnd = fw::detail::RegisterWindow(std::move(record));
    DialogRunner::Begin(*this);

    {
        // The owner takes no input while the dialog is open.
        std::optional<fw::detail::ModalBlock> block;
        if (owner) block.emplace(owner);

        SendMessage(WM_INITDIALOG, 0, 0);
        if (m_hWnd && !DialogRunner::Ended(*this)) {
            m_hWnd->visible = true;
            system.Show(*m_hWnd, SW_SHOW);
            if (&system == &fw::backend::Headless()) {
                // Headless: the test's driver is the user; with none, nobody is.
                DialogRunner(*this).Drive(driver);
            } else {
                system.RunModal(*m_hWnd);
            }
        }
    }
    int result = DialogRunner::Ended(*this) ? DialogRunner::ResultOf(*this) : -1;
    DestroyWindow();
    return result;
}

void CDialog::EndDialog(int result) {
    DialogRunner::End(*this, result);
    if (fw::backend::IsWindow(m_hWnd)) m_hWnd->system->EndModal(*m_hWnd);
}

BOOL CDialog::OnInitDialog() {
    if (!m_hWnd || !m_hWnd->dialogTemplate) return TRUE;
    for (const DialogItemTemplate& item : m_hWnd->dialogTemplate->items) {
        if ((item.style & WS_TABSTOP) && !(item.style & WS_DISABLED)) {
            m_hWnd->system->FocusControl(*m_hWnd, item.id);
            break;
        }
    }
    return TRUE;
}

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
