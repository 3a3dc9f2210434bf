// CWinApp: the application object. Exactly one exists, of static lifetime; the
// framework's entry point finds it, runs InitInstance and then the message loop.
#pragma once

#include <framework/CCmdTarget.h>
#include <framework/CString.h>

class CWnd;

class CWinApp : public CCmdTarget {
public:
    // A null name lets the framework take the executable's file name without
    // directory and extension.
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    // The message loop; returns the exit code of the quit message.
    virtual int Run();
    virtual int ExitInstance();

    // Turns on the three-dimensional look of dialogs and controls; the window
    // systems served here always draw it. Returns TRUE.
    BOOL Enable3dControls();

    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCTSTR m_pszAppName = nullptr;  // set by the framework at start-up

private:
    CString m_strAppName;
    friend int FrameworkMain(int, char**);
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
