// The state the files of system/ share: the sink of reports, the cookies of
// the windows, the paint notes, the accelerator tables and the modal loops.
// One user-interface thread uses it; nothing is locked.
#include "Win32.h"

#include <map>
#include <set>

namespace fw::win32::sys::detail {

namespace {

struct State {
    EventSink* sink = nullptr;
    std::map<HWND, void*> cookies;
    std::set<HWND> begunPaint;
    std::map<HWND, HACCEL> accelerators;
    std::set<HWND> modalEnded;
};

// Never destroyed: windows may report while static objects go.
State& TheState() {
    static State* state = new State;
    return *state;
}

}  // namespace

EventSink* Sink() { return TheState().sink; }

void SetSink(EventSink* sink) { TheState().sink = sink; }

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

void* CookieOf(HWND window) {
    auto& cookies = TheState().cookies;
    auto it = cookies.find(window);
    return it == cookies.end() ? nullptr : it->second;
}

void SetCookie(HWND window, void* cookie) {
    if (cookie)
        TheState().cookies[window] = cookie;
    else
        TheState().cookies.erase(window);
}

void NoteBeginPaint(HWND window) { TheState().begunPaint.insert(window); }

bool TakeBeginPaintNote(HWND window) { return TheState().begunPaint.erase(window) == 1; }

void SetAccelerators(HWND frame, HACCEL table) { TheState().accelerators[frame] = table; }

HACCEL AcceleratorsOf(HWND frame) {
    auto& tables = TheState().accelerators;
    auto it = tables.find(frame);
    return it == tables.end() ? nullptr : it->second;
}

void DropAccelerators(HWND frame) {
    auto& tables = TheState().accelerators;
    auto it = tables.find(frame);
    if (it == tables.end()) return;
    ::DestroyAcceleratorTable(it->second);
    tables.erase(it);
}

void EndModalLoop(HWND dialog) { TheState().modalEnded.insert(dialog); }

bool ModalEnded(HWND dialog) { return TheState().modalEnded.count(dialog) == 1; }

void ForgetModal(HWND dialog) { TheState().modalEnded.erase(dialog); }

}  // namespace fw::win32::sys::detail
