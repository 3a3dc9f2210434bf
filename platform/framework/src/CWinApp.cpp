// CWinApp: the one application object, found by the entry point.
#include "Core.h"

#include <framework/CWinApp.h>
#include <framework/CWnd.h>

namespace {

// A plain pointer: usable from static initialisers in any order.
CWinApp*& TheApp() {
    static CWinApp* app = nullptr;
    return app;
}

}  // namespace

CWinApp::CWinApp(LPCTSTR appName) {
    if (appName) {
        m_strAppName = appName;
        m_pszAppName = m_strAppName;
    }
    TheApp() = this;
}

CWinApp::~CWinApp() {
    if (TheApp() == this) TheApp() = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    fw::detail::SetLastQuitCode(fw::backend::Current().RunMessageLoop());
    return ExitInstance();
}

// Nothing was loaded at start-up, so nothing is saved.
int CWinApp::ExitInstance() { return fw::detail::LastQuitCode(); }

BOOL CWinApp::Enable3dControls() { return TRUE; }

CWinApp* AfxGetApp() { return TheApp(); }

CWnd* AfxGetMainWnd() {
    CWinApp* app = TheApp();
    return app ? app->m_pMainWnd : nullptr;
}

LPCTSTR AfxGetAppName() {
    CWinApp* app = TheApp();
    if (app && app->m_pszAppName) return app->m_pszAppName;
    // Before the entry point has named the application (tests): the
    // executable's name.
    static CString* fallback = new CString;
    *fallback = fw::backend::ExecutableBaseName();
    return *fallback;
}
