// The program's entry point on the Qt backend: main() calls FrameworkMain.
#pragma once

// Builds the QApplication without the command line, names the application
// after the executable, runs the application object's InitApplication,
// InitInstance and Run, and returns the exit code. Where no display can be
// opened it writes one line to standard error and returns 1.
int FrameworkMain(int argc, char** argv);
