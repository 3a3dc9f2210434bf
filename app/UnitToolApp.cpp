// The application object: a null name, and InitInstance, which creates, shows
// and paints the main frame.
#include "app/UnitToolApp.h"

#include "app/UnitToolFrame.h"

CUnitToolApp::CUnitToolApp() : CWinApp(nullptr) {}

CUnitToolApp::~CUnitToolApp() = default;

BOOL CUnitToolApp::InitInstance() {
    Enable3dControls();

    CUnitToolFrame* frame = new CUnitToolFrame;
    m_pMainWnd = frame;
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}
