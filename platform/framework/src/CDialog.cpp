// CDialog: modal dialogs created afresh from their templates.
#include "Core.h"

#include <framework/CDialog.h>
#include <framework/CWinApp.h>

#include <optional>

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
    case WM_INITDIALOG: return OnInitDialog();
    case WM_CLOSE: SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); return 0;
    default: return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

int CDialog::DoModal() {
    if (m_hWnd) return -1;
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_nIDTemplate);
    if (!dialogTemplate) return -1;

    CWnd* ownerObject = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    HWND owner = ownerObject && fw::backend::IsWindow(ownerObject->m_hWnd) ? ownerObject->m_hWnd : nullptr;
    fw::backend::WindowSystem& system = fw::backend::Current();

    auto record = std::make_unique<fw::backend::NativeWindow>();
    record->kind = fw::backend::NativeWindow::Kind::Dialog;
    record->object = this;
    record->system = &system;
    record->owner = owner;
    record->style = dialogTemplate->style;
    record->title = dialogTemplate->caption;
    record->dialogTemplate = dialogTemplate;
    if (!system.CreateDialog(*record)) return -1;
    m_hWnd = fw::detail::RegisterWindow(std::move(record));
    m_modalResult.reset();

    {
        // The owner takes no input while the dialog is open.
        std::optional<fw::detail::ModalBlock> block;
        if (owner) block.emplace(owner);

        SendMessage(WM_INITDIALOG, 0, 0);
        if (m_hWnd && !m_modalResult) {
            m_hWnd->visible = true;
            m_hWnd->system->Show(*m_hWnd, SW_SHOW);
            m_hWnd->system->RunModal(*m_hWnd);
        }
    }
    int result = m_modalResult.value_or(-1);
    DestroyWindow();
    return result;
}

void CDialog::EndDialog(int result) {
    m_modalResult = result;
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
