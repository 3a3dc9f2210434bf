// What a test of the real Win32 window sees of a window through the system
// itself (the files that include <windows.h> cannot include the framework).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wintest {

struct MenuItemFacts {
    bool separator = false;
    bool popup = false;
    std::string text;
    unsigned id = 0;
    bool grayed = false;
    bool checked = false;
    std::vector<MenuItemFacts> items;
};

struct IconFacts {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> colors;  // 0x00BBGGRR, rows top to bottom
    std::vector<bool> opaque;
};

struct FrameFacts {
    std::string title;
    unsigned classStyle = 0;
    std::uintptr_t background = 0;  // the class brush: a system colour + 1
    bool hasMenu = false;
    std::vector<MenuItemFacts> menu;
    IconFacts icon;  // the class icon's picture
};
FrameFacts ReadFrame(void* window);

// The ink of one colour in the client area: its bounds, or empty.
struct Ink {
    int count = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // right, bottom exclusive
};
struct ClientPicture {
    int width = 0;
    int height = 0;
    Ink ink;
};
// Resizes the client area, repaints the window and reads back its pixels.
ClientPicture PaintedClient(void* window, int clientWidth, int clientHeight, std::uint32_t color);

struct ControlFacts {
    int id = 0;
    std::string className;
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;  // in the dialog's client area
};
struct DialogFacts {
    bool seen = false;
    std::string caption;
    bool ownerEnabled = true;
    bool ownerIsFrame = false;
    std::vector<ControlFacts> controls;
    // The template rectangles given, converted by the dialog's own base
    // units (MapDialogRect): x, y, width, height for each control.
    std::vector<std::vector<int>> mapped;
    bool closed = false;
    bool frameEnabledAfter = false;
    bool frameActiveAfter = false;  // the frame is the active window again
};

// A script run by the message loops from a timer: presses F1 in the frame;
// once a dialog with this caption is open, records what it is and presses
// Escape in it; once it is gone, records whether the frame is enabled and
// chooses the command `exitCommand` in the frame. After `limitMs` it posts
// the quit message with code `timeoutExit`.
void RunAboutScript(void* frame, const std::string& caption, const std::vector<std::vector<int>>& templateRects,
                    unsigned exitCommand, DialogFacts* facts, int limitMs, int timeoutExit);

// Waits, then handles the messages queued meanwhile.
void PumpMessages(int milliseconds);

// Takes a quit message left in the thread's queue, if any.
void DropPendingQuit();

}  // namespace wintest

namespace wintest {

// One row of the refusal script: the texts of the dialog's edits (by control
// id), the control that has the focus when Enter is pressed, and the box's
// text that Go shows for the refused field.
struct RefusalRow {
    std::vector<std::pair<int, std::string>> texts;
    int focusId = 0;
    std::string boxText;
};

// What one row saw.
struct RefusalFacts {
    bool dialogSeen = false;
    int focusBefore = 0;  // control id with the focus when Enter was pressed
    bool boxSeen = false;
    bool boxOwnedByDialog = false;
    bool dialogEnabledUnderBox = true;                       // the dialog itself (no input)
    std::vector<int> controlsDisabledUnderBox;               // ids of its controls greyed
    std::vector<std::pair<int, std::string>> textsUnderBox;  // after a key and a click on it
    bool dialogOpenAfterClick = false;
    bool boxGone = false;
    int focusAfter = 0;  // control id with the focus after the box; 0 none
    bool dialogActiveAfter = false;
    std::vector<std::pair<int, std::string>> textsAfter;
    std::vector<std::pair<int, std::string>> textsAfterKey;  // after the user typed 'Z'
    bool escapeIgnored = false;                              // the script had to end the dialog itself
};

// A script run by the modal loops from a timer, for one row: once the dialog
// with `caption` is open, types the texts, gives the row's control the focus
// and presses Enter through the system's input; under the box, types a key
// and clicks Cancel through the system's input, then presses Enter in the
// box; once the box is gone, waits for the focus, types 'Z' and presses
// Escape. After `limitMs` it ends whatever is open.
void RunRefusalScript(const std::string& caption, const RefusalRow& row, RefusalFacts* facts, int limitMs);
// Stops the script once the dialog has ended.
void StopRefusalScript();

// Answers the next `count` message boxes of this thread with Enter through
// the system's input, counting them in `answered`.
void AnswerBoxesWithEnter(int count, int* answered);
void StopAnsweringBoxes();

// Whether the window is the active one (the frame that takes the keys);
// waiting for it while the messages are handled.
bool IsActiveWindow(void* window);
bool WaitUntilActive(void* window, int limitMs);
// As a click on the window would.
void Activate(void* window);

}  // namespace wintest
