// The program's entry point on Windows. The command line is not looked at;
// the show command is the one the program was started with.
#include "Win32.h"

#include <framework/win32/EntryPoint.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) { return FrameworkWinMain(showCommand); }
