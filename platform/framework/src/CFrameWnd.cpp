// CFrameWnd: a main window built from its frame resources, closed by hiding
// and destroying it, deleting itself once its window is gone.
#include "Core.h"

#include <framework/CFrameWnd.h>
#include <framework/CWinApp.h>

namespace {

// The title is the string resource's text before its first newline (the
// rest names documents, which these frames do not have).
CString TitleFromString(LPCTSTR text) {
    if (!text) return CString();
    std::string_view view(text);
    return CString(std::string(view.substr(0, view.find('\n'))));
}

}  // namespace

CFrameWnd::~CFrameWnd() = default;

const MessageMap* CFrameWnd::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        OnMessage(WM_CLOSE, &CFrameWnd::OnClose),
    };
    static const MessageMap map{CWnd::GetThisMessageMap(), entries};
    return &map;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent) {
    if (m_hWnd) return FALSE;
    auto record = std::make_unique<fw::backend::NativeWindow>();
    record->kind = fw::backend::NativeWindow::Kind::Frame;
    record->object = this;
    record->system = &fw::backend::Current();
    record->owner = parent ? parent->m_hWnd : nullptr;
    record->style = style;
    record->title = TitleFromString(FindStringResource(resourceId));
    record->menu = FindMenuResource(resourceId);
    record->accelerators = FindAcceleratorResource(resourceId);
    record->icon = FindIconResource(resourceId);
    if (!record->system->CreateFrame(*record)) return FALSE;
    m_hWnd = fw::detail::RegisterWindow(std::move(record));
    return TRUE;
}

void CFrameWnd::OnClose() {
    ShowWindow(SW_HIDE);
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy() {
    // The main window's end is the application's end.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        fw::detail::PostQuit(0);
    }
    delete this;
}
