// The framework core's record of one top-level window, which an HWND points
// to, and the part of it that belongs to the window system that made it.
// Only the framework and its backends include this header.
#pragma once

#include <framework/CString.h>
#include <framework/Resources.h>
#include <framework/Types.h>

#include <memory>

class CWnd;

namespace fw::backend {

class WindowSystem;

// What a window system keeps for one of its windows.
class WindowImpl {
public:
    virtual ~WindowImpl() = default;
};

struct NativeWindow {
    enum class Kind { Frame, Dialog };

    Kind kind = Kind::Frame;
    CWnd* object = nullptr;  // the CWnd attached; null once detached
    WindowSystem* system = nullptr;
    HWND owner = nullptr;  // the window this one is owned by, if any
    DWORD style = 0;
    bool enabled = true;
    bool visible = false;
    CString title;
    const MenuResource* menu = nullptr;                 // frames
    const AcceleratorResource* accelerators = nullptr;  // frames
    const IconResource* icon = nullptr;                 // frames
    const DialogTemplate* dialogTemplate = nullptr;     // dialogs
    std::unique_ptr<WindowImpl> impl;
};

}  // namespace fw::backend
