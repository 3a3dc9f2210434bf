// The application's state outside any window: the quit message and the exit
// code of the last message loop.
#include "Core.h"

namespace fw::detail {

namespace {

// Never destroyed: the state is read while static objects are destroyed.
struct ApplicationState {
    std::optional<int> postedQuit;
    int lastQuitCode = 0;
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

}  // namespace fw::detail

namespace fw::backend {

std::optional<int> TakePostedQuit() {
    std::optional<int> quit = fw::detail::PostedQuit();
    fw::detail::PostedQuit().reset();
    return quit;
}

}  // namespace fw::backend
