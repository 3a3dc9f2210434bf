// Test seams of the headless window system (tarvelo_framework_headless):
// message boxes recorded and answered without being shown, modal dialogs fed
// their input, and, for the windows it serves while no real window system is
// installed, their state, their paint calls and the input a user gives. Used
// by tests only; with no handler set, the real window system shows and runs
// everything.
#pragma once

#include <framework/CFont.h>
#include <framework/CString.h>
#include <framework/Resources.h>

#include <functional>
#include <optional>
#include <vector>

class CDialog;

namespace fw::testing {

// ---- Message boxes -------------------------------------------------------

struct MessageBoxCall {
    CString text;
    CString caption;  // as shown: the application name when none was given
    UINT type;
    HWND owner;  // null when the box has no owner window
};

// Called instead of showing a box; returns the button the "user" pressed. The
// handler runs where the box's own message loop would, so it may send commands
// to windows as a user could while the box is open: the windows the box
// blocks (its owner, or every window when it has none) are disabled meanwhile.
using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;
void SetMessageBoxHandler(MessageBoxHandler handler);  // empty: show real boxes

// ---- Modal dialogs -------------------------------------------------------

// What a test can do with an open modal dialog, as its user would. Input to a
// disabled dialog (one that a message box blocks) is dropped.
class DialogInput {
public:
    virtual ~DialogInput() = default;
    virtual CDialog& Dialog() = 0;
    virtual void SetText(int controlId, const CString& text) = 0;  // type or paste
    virtual CString Text(int controlId) const = 0;
    virtual void Click(int buttonId) = 0;  // a button's BN_CLICKED
    virtual void PressEnter() = 0;         // the default button
    virtual void PressEscape() = 0;
    virtual void CloseBox() = 0;      // the caption's close button
    virtual bool IsOpen() const = 0;  // false once the dialog has ended

    virtual UINT TemplateId() const = 0;
    virtual HWND Window() const = 0;  // null once the dialog has ended
    virtual CString Caption() const = 0;
    virtual int FocusedControl() const = 0;         // control id, 0 when none
    virtual void Focus(int controlId) = 0;          // as a click or Tab would
    virtual std::optional<int> Result() const = 0;  // EndDialog's result, once ended
};

// Called once each time a modal dialog has been created and initialised; the
// driver acts on it. If the dialog is still open when the driver returns, it
// is cancelled, so a test can never hang on a forgotten dialog. While a
// driver is set, every modal dialog runs in the headless window system.
using DialogDriver = std::function<void(DialogInput&)>;
void SetDialogDriver(DialogDriver driver);  // empty: the user drives it

// ---- The headless window system -------------------------------------------

// True when no real window system is installed, so windows are records in
// memory.
bool IsHeadless();

// Everything a test may have set, back to the start: no handlers, an empty
// paint log, no quit posted, the default client size, no name override.
void Reset();

// The application's name (the default caption of message boxes), instead of
// the executable's: given to the application object as the entry point gives
// it, or, while there is none, to a fallback application object that
// AfxGetApp finds. Null: the name as it was before.
void SetApplicationName(LPCTSTR name);

// Windows created from now on get this client size (headless; 640 x 480 at
// first). SetClientSize resizes one window as a user would: WM_SIZE, and the
// whole client area is invalidated.
void SetDefaultClientSize(int width, int height);
void SetClientSize(HWND window, int width, int height);

// The live top-level windows, in creation order, and what a user sees of one.
std::vector<HWND> Windows();
CString WindowTitle(HWND window);
bool IsWindowVisible(HWND window);
bool IsWindowEnabled(HWND window);
const MenuResource* WindowMenu(HWND window);
const IconResource* WindowIcon(HWND window);
HWND WindowOwner(HWND window);
int InvalidationCount(HWND window);  // InvalidateRect calls and resizes so far
bool NeedsPaint(HWND window);

// Paints every visible window with something invalid, as the message loop
// would when it falls idle.
void PaintPending();

// ---- Paint log -----------------------------------------------------------

// Each drawing call on a headless device context, and each font deleted
// while no real window system is installed.
struct PaintCall {
    enum class Kind { BeginPaint, SelectFont, SetTextAlign, SetTextColor, SetBkMode, TextOut, EndPaint, DeleteFont };
    Kind kind;
    HWND window;       // null for DeleteFont
    LogicalFont font;  // SelectFont, TextOut, DeleteFont: the font concerned
    bool defaultFont;  // SelectFont, TextOut: no font of the tool selected
    UINT value;        // SetTextAlign flags, SetTextColor COLORREF, SetBkMode mode
    int x, y;          // TextOut
    CString text;      // TextOut
    UINT textAlign;    // TextOut: the state it draws with
    COLORREF textColor;
    int bkMode;
    RECT client;  // BeginPaint, TextOut: the client rectangle
};
const std::vector<PaintCall>& PaintLog();
void ClearPaintLog();

// ---- Input as a user gives it ----------------------------------------------
// Each returns false when the input is dropped: the window is gone or
// disabled (a modal dialog or message box blocks it), or it has no such
// menu item, key or button.

bool ChooseMenuItem(HWND window, UINT commandId);                 // an item that is not greyed
bool PressKey(HWND window, WORD virtualKey, BYTE modifiers = 0);  // FSHIFT|FCONTROL|FALT
bool UserCommand(HWND window, UINT commandId);                    // by menu item, or else accelerator
bool UserClose(HWND window);                                      // the caption's close box

// ---- The message loop ----------------------------------------------------

// The exit code of the quit message posted while the headless system served
// and not yet taken by a loop.
std::optional<int> PostedQuit();

}  // namespace fw::testing
