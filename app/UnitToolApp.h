// CUnitToolApp: the application object. It gives the framework no name, so
// the application name is the executable's; InitInstance makes the main frame.
#pragma once

#include <framework/CWinApp.h>

class CUnitToolApp : public CWinApp {
public:
    CUnitToolApp();
    ~CUnitToolApp() override;

    BOOL InitInstance() override;
};

extern CUnitToolApp theApp;
