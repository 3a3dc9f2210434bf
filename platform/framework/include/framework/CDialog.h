// CDialog: a modal dialog built afresh from a dialog template each time it runs.
#pragma once

#include <framework/CWnd.h>

#include <optional>

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Creates the dialog from its template, owned by the parent given to the
    // constructor or else by the application's main window, which stays
    // disabled while the dialog is open. Runs until EndDialog and returns its
    // result, or -1 when the dialog could not be created.
    virtual int DoModal();
    void EndDialog(int result);
    // The result EndDialog gave in the current run, once it was called.
    std::optional<int> ModalResult() const { return m_modalResult; }

    static const MessageMap* GetThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    // WM_INITDIALOG calls OnInitDialog; WM_CLOSE (the close box) acts as
    // IDCANCEL.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Called once the controls exist: focuses the first control with a tab stop.
    virtual BOOL OnInitDialog();
    // Go (IDOK) and Cancel (IDCANCEL); Enter presses the default button,
    // Escape and the close box act as IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    std::optional<int> m_modalResult;
};
