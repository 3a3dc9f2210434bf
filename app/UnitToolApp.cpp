// The application object: a null name, and InitInstance, which creates, shows
// and paints the main frame (or ends the start when its window cannot be made).
#include "app/UnitToolApp.h"

#include "app/UnitToolFrame.h"

CUnitToolApp::CUnitToolApp() : CWinApp(nullptr) {}

CUnitToolApp::~CUnitToolApp() = default;

BOOL CUnitToolApp::InitInstance() {
    Enable3dControls();

    CUnitToolFrame* frame = new CUnitToolFrame;
    if (!frame->GetSafeHwnd()) {
        // The window could not be made: nothing to show, no loop to run.
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}
