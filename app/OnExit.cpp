// Admin > Exit: destroying the window deletes the frame and ends the message
// loop with exit code 0.
#include "app/UnitToolFrame.h"

void CUnitToolFrame::OnExit() {
    DestroyWindow();
}
