// The Win32 side of the backend, in plain types.
//
// <windows.h> defines, as macros and types, many of the names that the
// framework's headers define with meanings of their own (TRUE, RGB,
// MessageBox, WM_PAINT, HWND, RECT, DWORD of another width, ...). So the two
// never meet in one file: the files under system/ include <windows.h> and
// nothing of the framework; the backend's other files include the framework
// and reach the system only through this header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw::win32::sys {

using Window = void*;  // the system's window handle; null for none

// What the system's window procedures report. `cookie` is the value given
// when the window was made; reports stop once Destroy has been called.
class EventSink {
public:
    virtual ~EventSink() = default;
    // WM_COMMAND: a menu item or accelerator (code 0), or a control's
    // notification.
    virtual void Command(void* cookie, unsigned id, unsigned code) = 0;
    virtual void Close(void* cookie) = 0;    // the close box, system menu, Alt+F4
    virtual void Paint(void* cookie) = 0;    // WM_PAINT; BeginPaint/EndPaint may follow
    virtual void Resized(void* cookie) = 0;  // WM_SIZE
};

// Where the reports go from here on. Nothing is asked of the system: the
// first window the program makes is the first that the system makes.
void Initialise(EventSink* sink);

// Whether the system can make a window at all, by making one that is never
// shown; false, with the system's reason, where it cannot (for instance Wine
// without a display, a service without a desktop). For when a window the
// program asked for could not be made.
bool CanMakeWindows(std::string& reason);

// ---- Frames ------------------------------------------------------------------

struct MenuEntry {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    std::string text;  // UTF-8, '&' marks the mnemonic
    unsigned id = 0;
    unsigned flags = 0;  // MF_GRAYED, MF_CHECKED (the system's values)
    std::vector<MenuEntry> items;
};

struct Accelerator {
    std::uint8_t flags;  // FVIRTKEY, FSHIFT, FCONTROL, FALT (the system's values)
    std::uint16_t key;
    std::uint16_t command;
};

// A picture for an icon: one COLORREF (0x00BBGGRR) a pixel, rows top to
// bottom, and whether each pixel is opaque.
struct IconPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> colors;
    std::vector<bool> opaque;
};

struct FrameDesc {
    void* cookie = nullptr;
    std::string title;
    std::uint32_t style = 0;
    Window owner = nullptr;
    bool hasMenu = false;
    std::vector<MenuEntry> menu;  // the menu bar's entries
    std::vector<Accelerator> accelerators;
    const void* iconKey = nullptr;  // the same key gives the same window class
    IconPicture icon;               // empty: the system's default icon
};

// A frame window of a class with the icon, CS_DBLCLKS | CS_HREDRAW |
// CS_VREDRAW and the COLOR_WINDOW background, at the system's default place
// and size, not shown yet. Null when the system refused.
Window MakeFrame(const FrameDesc& desc);

// ---- Dialogs -----------------------------------------------------------------

struct DialogItem {
    enum class Kind { Button, Edit, Static };
    Kind kind = Kind::Static;
    std::string text;
    int id = -1;
    std::uint32_t style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogDesc {
    void* cookie = nullptr;
    Window owner = nullptr;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::string caption;
    std::uint16_t pointSize = 0;  // with DS_SETFONT
    std::string faceName;
    std::vector<DialogItem> items;  // template order: the tab order
};

// The dialog built in memory as a DLGTEMPLATE and created by the system's
// dialog manager (which converts the dialog units with the dialog font), not
// shown yet. Null when the system refused.
Window MakeDialog(const DialogDesc& desc);
// The in-memory template that MakeDialog hands the system, for tests.
std::vector<std::uint8_t> DialogTemplateBytes(const DialogDesc& desc);

bool ControlText(Window dialog, int id, std::string& text);
bool SetControlText(Window dialog, int id, std::string_view text);
void FocusControl(Window dialog, int id);
int FocusedControl(Window dialog);  // 0 when none of its controls has the focus

// A modal loop for the dialog (Enter, Escape and Tab by the dialog manager)
// until EndModal is called for it or it is destroyed.
void RunModal(Window dialog);
void EndModal(Window dialog);

// ---- Every window ------------------------------------------------------------

struct Rect {
    long left = 0, top = 0, right = 0, bottom = 0;
};

void Destroy(Window window);  // no more reports for it
bool IsAlive(Window window);
void Enable(Window window, bool enabled);
std::string Title(Window window);
void Show(Window window, int showCommand);
Rect ClientRect(Window window);
void Invalidate(Window window, const Rect* rect, bool erase);
void Update(Window window);

// ---- Painting ----------------------------------------------------------------

struct FontDesc {
    int height, width, escapement, orientation, weight;
    std::uint8_t italic, underline, strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily;
    std::string faceName;  // empty: the font mapper picks the face
};

class Painting;  // one BeginPaint ... EndPaint on a window

// Null when the window cannot be painted now.
Painting* BeginPainting(Window window);
// EndPaint, then DeleteObject of the fonts it created.
void EndPainting(Painting* painting);
// Creates the font with CreateFont and selects it; the fonts created are
// deleted after EndPainting. False when the font could not be made (the
// selection stays).
bool UseFont(Painting* painting, const FontDesc& font);
void SetAlign(Painting* painting, unsigned flags);
void SetColor(Painting* painting, std::uint32_t color);
void SetBackgroundMode(Painting* painting, int mode);
bool PaintText(Painting* painting, int x, int y, std::string_view text);

// ---- Message boxes and the message loop --------------------------------------

// MessageBox; a box without owner is task-modal (MB_TASKMODAL).
int ShowMessageBox(Window owner, std::string_view text, std::string_view caption, unsigned type);

// The application's loop: keyboard input to a frame goes through its
// accelerator table. Returns the code of the quit message.
int RunMessageLoop();
void PostQuit(int exitCode);

// ---- The process -------------------------------------------------------------

std::string ModulePath();  // the running executable's path, UTF-8
int StartupShowCommand();  // the show command the process was started with

// UTF-8 and the system's UTF-16.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace fw::win32::sys
