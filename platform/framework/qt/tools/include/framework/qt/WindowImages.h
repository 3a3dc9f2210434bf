// Pictures of a program's windows as the Qt backend draws them, for
// documentation: a program that links this library (and the backend's main)
// arranges, before the entry point runs, a script that runs inside the
// message loop, opens windows through the framework's own calls and saves
// their images as PNG files. Works under any Qt platform, the offscreen one
// included. Knows nothing of any particular tool.
#pragma once

#include <framework/Types.h>

#include <functional>
#include <string>

namespace fw::qt::images {

// Runs `script` once, inside the application's message loop, as soon as the
// main window exists and shows. Call before the entry point runs (from a
// static initialiser).
void RunWhenMainWindowShows(std::function<void()> script);

// Calls `action` inside the next modal loop that starts (a dialog's DoModal
// or a message box), once its window shows. Returns at once; the action runs
// when the caller's command opens the window.
void WhenModalShows(std::function<void()> action);

// The modal window showing now: its title, an image of it, and closing it as
// its close box would (a dialog is cancelled, a box answered with OK).
std::string ModalTitle();
std::string SaveModalImage(const std::string& path);  // "" or why not
void CloseModal();

// An image of a top-level window of the framework (frame or dialog), its menu
// bar included: "" or why not.
std::string SaveWindowImage(HWND window, const std::string& path);

}  // namespace fw::qt::images
