// Free functions of the window system that the tool calls.
#pragma once

#include <framework/Types.h>

// Blocks the calling thread for the given time; the window neither repaints
// nor takes input meanwhile.
void Sleep(DWORD milliseconds);
