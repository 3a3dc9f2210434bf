// <windows.h> as the files of system/ include it, and their shared state.
// Nothing of the framework may be included next to it (WinApi.h says why).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "WinApi.h"

namespace fw::win32::sys::detail {

EventSink* Sink();
void SetSink(EventSink* sink);
HINSTANCE Instance();

// The value a window was made with, as its reports carry it; null once
// Destroy has been called for it (or before it was set).
void* CookieOf(HWND window);
void SetCookie(HWND window, void* cookie);

// Painting within one WM_PAINT: whether BeginPainting ran for the window.
void NoteBeginPaint(HWND window);
bool TakeBeginPaintNote(HWND window);

// The accelerator table of a frame, for the message loop.
void SetAccelerators(HWND frame, HACCEL table);
HACCEL AcceleratorsOf(HWND frame);
void DropAccelerators(HWND frame);  // destroys the table

// The end of a dialog's modal loop: noted by EndModal, looked at by the
// loop, forgotten when the dialog goes.
void EndModalLoop(HWND dialog);
bool ModalEnded(HWND dialog);
void ForgetModal(HWND dialog);

}  // namespace fw::win32::sys::detail
