// The entry point: the application is named after the executable, the show
// command reaches m_nCmdShow, the command line plays no part, and where no
// window can be made one line on standard error ends the program.
#include <framework/win32/EntryPoint.h>
#include <framework/win32/Win32WindowSystem.h>

#include "system/WinApi.h"

#include <framework/CWinApp.h>
#include <framework/backend/ExecutableName.h>

#include <cstdio>

namespace {

constexpr int kNoDisplayExitCode = 1;

}  // namespace

int FrameworkWinMain(int showCommand) {
    static CString appName;
    appName = fw::backend::ExecutableBaseName();
    if (appName.IsEmpty()) appName = "program";

    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "%s: no application object\n", static_cast<LPCTSTR>(appName));
        return 1;
    }
    if (!app->m_pszAppName) app->m_pszAppName = appName;
    app->m_nCmdShow = showCommand;

    fw::win32::ScopedWin32WindowSystem windowSystem;
    if (app->InitApplication() && app->InitInstance()) return app->Run();
    // Nothing to run. Where that is because the system makes no window at
    // all, the user is told so.
    if (!windowSystem.Started()) {
        std::fprintf(stderr, "%s: cannot open a display: %s\n", static_cast<LPCTSTR>(appName),
                     windowSystem.Reason().c_str());
        std::fflush(stderr);
        return kNoDisplayExitCode;
    }
    return app->ExitInstance();
}

int FrameworkMain(int, char**) { return FrameworkWinMain(fw::win32::sys::StartupShowCommand()); }
