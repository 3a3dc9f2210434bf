// The records of the live windows, the installed window system, and the
// delivery of user input, which a disabled window drops.
#include "Core.h"

#include <framework/CWnd.h>

#include <algorithm>
#include <utility>

namespace fw::backend {

namespace {

struct Registry {
    std::vector<std::unique_ptr<NativeWindow>> windows;
    WindowSystem* installed = nullptr;
};

// Never destroyed: window objects of static lifetime may ask it about their
// windows while the program exits.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

bool IsButton(const DialogItemTemplate& item) { return item.kind == DialogItemTemplate::Kind::Button; }

}  // namespace

WindowSystem& Current() {
    WindowSystem* installed = TheRegistry().installed;
    return installed ? *installed : fw::detail::NoWindowSystem();
}

WindowSystem* Install(WindowSystem* system) { return std::exchange(TheRegistry().installed, system); }

bool IsWindow(HWND window) {
    if (!window) return false;
    const auto& windows = TheRegistry().windows;
    return std::any_of(windows.begin(), windows.end(), [window](const auto& w) { return w.get() == window; });
}

std::vector<HWND> Windows() {
    std::vector<HWND> handles;
    for (const auto& w : TheRegistry().windows) handles.push_back(w.get());
    return handles;
}

void DetachAllWindows() {
    for (HWND window : Windows()) fw::detail::DestroyWindow(window, false);
}

bool DeliverCommand(HWND window, UINT id, UINT code) {
    if (!IsWindow(window) || !window->enabled || !window->object) return false;
    window->object->WindowProc(WM_COMMAND, MAKEWPARAM(WORD(id), WORD(code)), 0);
    return true;
}

bool DeliverClose(HWND window) {
    if (!IsWindow(window) || !window->enabled || !window->object) return false;
    window->object->WindowProc(WM_CLOSE, 0, 0);
    return true;
}

bool DeliverKey(HWND window, WORD virtualKey, BYTE modifiers) {
    if (!IsWindow(window) || !window->enabled || !window->object) return false;
    if (window->kind == NativeWindow::Kind::Dialog) {
        if (modifiers != 0) return false;
        if (virtualKey == VK_RETURN) return DeliverCommand(window, UINT(DefaultButtonId(*window)), BN_CLICKED);
        if (virtualKey == VK_ESCAPE) return DeliverCommand(window, IDCANCEL, BN_CLICKED);
        return false;
    }
    if (!window->accelerators) return false;
    constexpr BYTE kModifierFlags = FSHIFT | FCONTROL | FALT;
    for (const AcceleratorEntry& entry : window->accelerators->entries) {
        if (!(entry.flags & FVIRTKEY) || entry.key != virtualKey) continue;
        if ((entry.flags & kModifierFlags) != (modifiers & kModifierFlags)) continue;
        return DeliverCommand(window, entry.command, 0);
    }
    return false;
}

void DeliverPaint(HWND window) {
    if (!IsWindow(window) || !window->object) return;
    window->object->WindowProc(WM_PAINT, 0, 0);
}

void DeliverSize(HWND window) {
    if (!IsWindow(window) || !window->object) return;
    RECT client = window->system->ClientRect(*window);
    LPARAM size = LPARAM(MAKEWPARAM(WORD(client.right), WORD(client.bottom)));
    window->object->WindowProc(WM_SIZE, 0, size);
}

int DefaultButtonId(const NativeWindow& dialog) {
    if (!dialog.dialogTemplate) return IDOK;
    const auto& items = dialog.dialogTemplate->items;
    int focused = dialog.system->FocusedControl(dialog);
    for (const DialogItemTemplate& item : items)
        if (IsButton(item) && item.id == focused && focused != 0) return focused;
    for (const DialogItemTemplate& item : items)
        if (IsButton(item) && (item.style & 0x0F) == BS_DEFPUSHBUTTON) return item.id;
    return IDOK;
}

}  // namespace fw::backend

namespace fw::detail {

HWND RegisterWindow(std::unique_ptr<fw::backend::NativeWindow> record) {
    HWND handle = record.get();
    fw::backend::TheRegistry().windows.push_back(std::move(record));
    return handle;
}

void DestroyWindow(HWND window, bool notify) {
    using fw::backend::IsWindow;
    if (!IsWindow(window)) return;
    // Windows it owns go first, as on the classic platform.
    for (HWND other : fw::backend::Windows())
        if (IsWindow(other) && other->owner == window) DestroyWindow(other, notify);
    if (!IsWindow(window)) return;

    CWnd* object = window->object;
    if (notify && object) object->WindowProc(WM_DESTROY, 0, 0);
    if (!IsWindow(window)) return;
    if (window->kind == fw::backend::NativeWindow::Kind::Dialog) window->system->EndModal(*window);
    window->system->DestroyWindow(*window);

    auto& windows = fw::backend::TheRegistry().windows;
    auto it = std::find_if(windows.begin(), windows.end(), [window](const auto& w) { return w.get() == window; });
    std::unique_ptr<fw::backend::NativeWindow> record = std::move(*it);
    windows.erase(it);

    if (object) {
        object->m_hWnd = nullptr;
        if (notify) {
            object->WindowProc(WM_NCDESTROY, 0, 0);
            object->OnWindowDestroyed();  // may delete the object
        }
    }
}

void SetEnabled(HWND window, bool enabled) {
    if (!fw::backend::IsWindow(window) || window->enabled == enabled) return;
    window->enabled = enabled;
    window->system->ApplyEnabled(*window);
}

}  // namespace fw::detail
