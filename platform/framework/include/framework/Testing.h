// Test seams: message boxes recorded and answered without being shown, and
// modal dialogs fed their input. Used by tests only; with no handler set, the
// real window system shows and runs everything.
#pragma once

#include <framework/CString.h>

#include <functional>

class CDialog;

namespace fw::testing {

struct MessageBoxCall {
    CString text;
    CString caption;  // as shown: the application name when none was given
    UINT type;
    HWND owner;       // null when the box has no owner window
};

// Called instead of showing a box; returns the button the "user" pressed. The
// handler runs where the box's own message loop would, so it may send commands
// to windows as a user could while the box is open.
using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;
void SetMessageBoxHandler(MessageBoxHandler handler);  // empty: show real boxes

// What a test can do with an open modal dialog, as its user would.
class DialogInput {
public:
    virtual ~DialogInput() = default;
    virtual CDialog& Dialog() = 0;
    virtual void SetText(int controlId, const CString& text) = 0;  // type or paste
    virtual CString Text(int controlId) const = 0;
    virtual void Click(int buttonId) = 0;  // a button's BN_CLICKED
    virtual void PressEnter() = 0;         // the default button
    virtual void PressEscape() = 0;
    virtual void CloseBox() = 0;           // the caption's close button
    virtual bool IsOpen() const = 0;       // false once the dialog has ended
};

// Called once each time a modal dialog has been created and initialised; the
// driver acts on it. If the dialog is still open when the driver returns, it
// is cancelled, so a test can never hang on a forgotten dialog.
using DialogDriver = std::function<void(DialogInput&)>;
void SetDialogDriver(DialogDriver driver);  // empty: the user drives it

}  // namespace fw::testing
