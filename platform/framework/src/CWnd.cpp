// CWnd: message dispatch, window state and message boxes.
#include "Core.h"

#include <framework/CWinApp.h>
#include <framework/CWnd.h>

#include <algorithm>

namespace fw::detail {

ModalBlock::ModalBlock(HWND owner) {
    std::vector<HWND> blocked;
    if (owner)
        blocked.push_back(owner);
    else
        blocked = fw::backend::Windows();
    for (HWND window : blocked) {
        if (!fw::backend::IsWindow(window) || !window->enabled) continue;
        SetEnabled(window, false);
        m_disabled.push_back(window);
    }
}

ModalBlock::~ModalBlock() {
    for (HWND window : m_disabled) SetEnabled(window, true);
}

int CopyTextLimited(std::string_view text, char* buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    text = text.substr(0, text.find('\0'));
    const std::size_t limit = std::min(text.size(), std::size_t(maxCount - 1));
    auto continues = [&](std::size_t at) {
        return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    // Back off to the start of a character that the limit would cut; a UTF-8
    // sequence has at most three continuation bytes. Text that is not UTF-8
    // is cut at the limit.
    std::size_t length = limit;
    for (int step = 0; step < 3 && length > 0 && continues(length); ++step) --length;
    if (continues(length)) length = limit;
    text.copy(buffer, length);
    buffer[length] = '\0';
    return int(length);
}

}  // namespace fw::detail

CWnd::~CWnd() {
    if (m_hWnd) fw::detail::DestroyWindow(m_hWnd, false);
}

const MessageMap* CWnd::GetThisMessageMap() {
    static const MessageMap map{CCmdTarget::GetThisMessageMap(), {}};
    return &map;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    UINT code = message == WM_COMMAND ? HIWORD(wParam) : 0;
    UINT id = message == WM_COMMAND ? LOWORD(wParam) : 0;
    if (DispatchThroughMap(message, code, id)) return 0;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) DestroyWindow();
    return 0;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }

void CWnd::OnWindowDestroyed() {
    m_hWnd = nullptr;
    PostNcDestroy();
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    fw::detail::DestroyWindow(m_hWnd, true);
    return TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!m_hWnd) return FALSE;
    BOOL wasVisible = m_hWnd->visible ? TRUE : FALSE;
    m_hWnd->visible = nCmdShow != SW_HIDE;
    m_hWnd->system->Show(*m_hWnd, nCmdShow);
    return wasVisible;
}

void CWnd::UpdateWindow() {
    if (m_hWnd) m_hWnd->system->Update(*m_hWnd);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    if (m_hWnd) m_hWnd->system->Invalidate(*m_hWnd, rect, erase != FALSE);
}

void CWnd::GetClientRect(LPRECT rect) const {
    if (!rect) return;
    *rect = m_hWnd ? m_hWnd->system->ClientRect(*m_hWnd) : RECT{};
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!m_hWnd) return FALSE;
    BOOL wasDisabled = m_hWnd->enabled ? FALSE : TRUE;
    fw::detail::SetEnabled(m_hWnd, enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_hWnd && m_hWnd->enabled ? TRUE : FALSE; }

CString CWnd::GetWindowText() const { return m_hWnd ? m_hWnd->title : CString(); }

int CWnd::GetDlgItemText(int id, LPTSTR buffer, int maxCount) const {
    CString text;
    if (!m_hWnd || !m_hWnd->system->ControlText(*m_hWnd, id, text)) {
        if (buffer && maxCount > 0) buffer[0] = '\0';
        return 0;
    }
    return fw::detail::CopyTextLimited(text.View(), buffer, maxCount);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    constexpr int kBufferSize = 256;
    char buffer[kBufferSize];
    int length = GetDlgItemText(id, buffer, kBufferSize);
    text = CString(buffer, length);
    return length;
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
    if (m_hWnd) m_hWnd->system->SetControlText(*m_hWnd, id, text ? text : "");
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
    HWND owner = fw::backend::IsWindow(m_hWnd) ? m_hWnd : nullptr;
    const CString shownCaption = caption ? CString(caption) : CString(AfxGetAppName());
    // While the box is open, what it blocks takes no input: no command can
    // run nested inside the one that shows the box.
    fw::detail::ModalBlock block(owner);
    return fw::backend::Current().MessageBox(owner, CString(text), shownCaption, type, block.Blocked());
}
