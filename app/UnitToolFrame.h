// CUnitToolFrame: the main window. Its title, menu, accelerator table and
// icon are the IDR_MAINFRAME resources; it paints the banner and handles the
// Admin commands and F1.
#pragma once

#include <framework/CFrameWnd.h>

class CUnitToolFrame : public CFrameWnd {
public:
    CUnitToolFrame();  // creates the window
    ~CUnitToolFrame() override;

    static const MessageMap* GetThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    void OnPaint();      // the banner
    void OnAbout();      // F1: the About box
    void OnConfigure();  // Admin > Configure
    void OnVerify();     // Admin > Verify
    void OnExit();       // Admin > Exit
};
