// The application's state outside any window: the quit message and the exit
// code of the last message loop, and the name used before CWinApp gives one.
#include "Core.h"

namespace fw::detail {

namespace {

// Never destroyed: the state is read while static objects are destroyed.
struct ApplicationState {
    std::optional<int> postedQuit;
    int lastQuitCode = 0;
    std::optional<CString> applicationName;
};

ApplicationState& State() {
    static ApplicationState* state = new ApplicationState;
    return *state;
}

}  // namespace

void PostQuit(int exitCode) {
    State().postedQuit = exitCode;
    State().lastQuitCode = exitCode;
    fw::backend::Current().PostQuit(exitCode);
}

std::optional<int>& PostedQuit() { return State().postedQuit; }
int LastQuitCode() { return State().lastQuitCode; }
void SetLastQuitCode(int exitCode) { State().lastQuitCode = exitCode; }

CString DefaultApplicationName() {
    if (State().applicationName) return *State().applicationName;
    return fw::backend::ExecutableBaseName();
}

}  // namespace fw::detail

namespace fw::backend {

std::optional<int> PostedQuit() { return fw::detail::PostedQuit(); }

std::optional<int> TakePostedQuit() {
    std::optional<int> quit = fw::detail::PostedQuit();
    fw::detail::PostedQuit().reset();
    return quit;
}

void SetApplicationName(LPCTSTR name) {
    if (name)
        fw::detail::State().applicationName = CString(name);
    else
        fw::detail::State().applicationName.reset();
}

}  // namespace fw::backend
