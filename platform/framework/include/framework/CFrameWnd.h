// CFrameWnd: a main window built from one group of frame resources: title
// (string), menu, accelerator table and icon that share one resource id.
#pragma once

#include <framework/CWnd.h>

class CFrameWnd : public CWnd {
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    // Creates the window: the title is the text of the string resourceId up to
    // its first newline; menu, accelerator table and class icon are those of
    // the same id. The window class repaints the whole client area on any
    // resize and erases with the system window colour. Not shown yet.
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr);

    static const MessageMap* GetThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // Default close handling: hide the window, then destroy it.
    void OnClose();
    // The frame deletes itself once its window is gone, and, being the main
    // window, ends the application's message loop with exit code 0.
    void PostNcDestroy() override;
};
