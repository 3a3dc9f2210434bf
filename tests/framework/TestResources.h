// Resources of the framework's own tests: a frame with a menu, accelerators
// and icon, and dialog templates. Nothing here belongs to the tool.
#pragma once

#include <framework/Resources.h>

namespace fwtest {

// Frame resources.
constexpr UINT kFrame = 700;
constexpr UINT kFrameNoNewline = 706;  // a title string without a newline, no menu
constexpr UINT kCmdOpen = 701;
constexpr UINT kCmdChecked = 702;
constexpr UINT kCmdGreyed = 703;
constexpr UINT kCmdExit = 704;
constexpr UINT kCmdAbout = 705;
constexpr UINT kCmdHelpKey = 710;   // F1 only
constexpr UINT kCmdShortcut = 711;  // Ctrl+Shift+G only
constexpr const char* kFrameTitle = "Test Frame";

// Dialog templates.
constexpr UINT kFormDialog = 720;     // two labelled edits, Go and Cancel
constexpr UINT kNoticeDialog = 721;   // centred texts and an OK button
constexpr UINT kMissingDialog = 799;  // no such template

constexpr int kEditName = 800;
constexpr int kEditPlace = 801;
constexpr int kUnusedId = 802;

// The form's template, for tests that compare layouts with it.
const DialogTemplate& FormTemplate();
const IconResource& FrameIcon();

// Registers the tables once (also done at static start-up).
void RegisterTestResources();

}  // namespace fwtest
