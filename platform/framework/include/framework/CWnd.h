// CWnd: an object attached to one window of the window system.
#pragma once

#include <framework/CCmdTarget.h>
#include <framework/CString.h>

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;  // null while the object has no window
    HWND GetSafeHwnd() const { return m_hWnd; }

    // A modal message box. The owner is this object's window when it has one,
    // else none; a null caption shows the application name. Returns the
    // button pressed (IDOK for MB_OK).
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

    virtual BOOL DestroyWindow();
    BOOL ShowWindow(int nCmdShow);
    void UpdateWindow();
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void GetClientRect(LPRECT rect) const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    CString GetWindowText() const;

    // Text of a child control: at most maxCount - 1 bytes and a terminating
    // zero go into buffer; the text ends at its first NUL. Returns the length.
    int GetDlgItemText(int id, LPTSTR buffer, int maxCount) const;
    // The same with a buffer of 256, so at most 255 characters.
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemText(int id, LPCTSTR text);

    // Sends a message to this object as the window system would: through the
    // message map first, then the default handling of the class.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Called by the window system (through the backend) for every message.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    static const MessageMap* GetThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // What happens to a message that no map entry handles.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the window is gone, as its last message; the object may
    // delete itself here.
    virtual void PostNcDestroy() {}

public:
    // Called by the framework when the window has been destroyed.
    void OnWindowDestroyed();
};
