// The program's entry point on the Win32 backend. Plain C++ only: included
// next to <windows.h> by the WinMain that calls it.
#pragma once

// Names the application after the executable, runs the application object's
// InitApplication, InitInstance and Run with the given show command as
// m_nCmdShow, and returns the exit code. Where no window can be made it
// writes one line to standard error and returns 1.
int FrameworkWinMain(int showCommand);

// The same with the show command the process was started with; the
// arguments are not looked at.
int FrameworkMain(int argc, char** argv);
