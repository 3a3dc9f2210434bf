// The test seams, and the core state they set.
#include "HeadlessWindowSystem.h"

#include <framework/CWnd.h>

namespace fw::detail {

namespace {

// Never destroyed: the state is read while static objects are destroyed.
struct SeamState {
    fw::testing::MessageBoxHandler messageBoxHandler;
    fw::testing::DialogDriver dialogDriver;
    std::vector<fw::testing::PaintCall> paintLog;
    std::optional<int> postedQuit;
    int lastQuitCode = 0;
    std::optional<CString> applicationName;
};

SeamState& State() {
    static SeamState* state = new SeamState;
    return *state;
}

}  // namespace

const fw::testing::MessageBoxHandler& MessageBoxHandler() { return State().messageBoxHandler; }
const fw::testing::DialogDriver& DialogDriver() { return State().dialogDriver; }

void RecordPaint(fw::testing::PaintCall call) {
    if (PaintLogActive()) State().paintLog.push_back(std::move(call));
}

bool PaintLogActive() { return !fw::backend::IsInstalled(); }

void PostQuit(int exitCode) {
    State().postedQuit = exitCode;
    State().lastQuitCode = exitCode;
    fw::backend::Current().PostQuit(exitCode);
}

std::optional<int>& PostedQuit() { return State().postedQuit; }
int LastQuitCode() { return State().lastQuitCode; }
void SetLastQuitCode(int exitCode) { State().lastQuitCode = exitCode; }

CString DefaultApplicationName() {
    if (State().applicationName) return *State().applicationName;
    return fw::backend::ExecutableBaseName();
}

}  // namespace fw::detail

namespace fw::backend {

std::optional<int> TakePostedQuit() {
    std::optional<int> quit = fw::detail::PostedQuit();
    fw::detail::PostedQuit().reset();
    return quit;
}

}  // namespace fw::backend

namespace fw::testing {

namespace {

using fw::detail::HeadlessSystem;
using fw::detail::HeadlessWindowSystem;

HeadlessWindowSystem::Window* HeadlessOf(HWND window) {
    if (!fw::backend::IsWindow(window)) return nullptr;
    return HeadlessWindowSystem::Of(*window);
}

bool MenuHasEnabledItem(std::span<const MenuItemResource> items, UINT id) {
    for (const MenuItemResource& item : items) {
        if (item.flags & MF_GRAYED) continue;
        if (item.kind == MenuItemResource::Kind::Popup && MenuHasEnabledItem(item.items, id)) return true;
        if (item.kind == MenuItemResource::Kind::Command && item.id == id) return true;
    }
    return false;
}

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
    fw::detail::State().messageBoxHandler = std::move(handler);
}

void SetDialogDriver(DialogDriver driver) { fw::detail::State().dialogDriver = std::move(driver); }

bool IsHeadless() { return !fw::backend::IsInstalled(); }

void Reset() {
    auto& state = fw::detail::State();
    state.messageBoxHandler = nullptr;
    state.dialogDriver = nullptr;
    state.paintLog.clear();
    state.postedQuit.reset();
    state.lastQuitCode = 0;
    state.applicationName.reset();
    HeadlessSystem().SetDefaultClientSize(HeadlessWindowSystem::kDefaultWidth,
                                          HeadlessWindowSystem::kDefaultHeight);
}

void SetApplicationName(LPCTSTR name) {
    if (name)
        fw::detail::State().applicationName = CString(name);
    else
        fw::detail::State().applicationName.reset();
}

void SetDefaultClientSize(int width, int height) { HeadlessSystem().SetDefaultClientSize(width, height); }

void SetClientSize(HWND window, int width, int height) {
    if (HeadlessOf(window)) HeadlessSystem().SetClientSize(*window, width, height);
}

std::vector<HWND> Windows() { return fw::backend::Windows(); }

CString WindowTitle(HWND window) { return fw::backend::IsWindow(window) ? window->title : CString(); }
bool IsWindowVisible(HWND window) { return fw::backend::IsWindow(window) && window->visible; }
bool IsWindowEnabled(HWND window) { return fw::backend::IsWindow(window) && window->enabled; }

const MenuResource* WindowMenu(HWND window) {
    return fw::backend::IsWindow(window) ? window->menu : nullptr;
}

const IconResource* WindowIcon(HWND window) {
    return fw::backend::IsWindow(window) ? window->icon : nullptr;
}

HWND WindowOwner(HWND window) { return fw::backend::IsWindow(window) ? window->owner : nullptr; }

int InvalidationCount(HWND window) {
    auto* w = HeadlessOf(window);
    return w ? w->invalidations : 0;
}

bool NeedsPaint(HWND window) {
    auto* w = HeadlessOf(window);
    return w && w->invalid;
}

void PaintPending() { HeadlessSystem().PaintPending(); }

const std::vector<PaintCall>& PaintLog() { return fw::detail::State().paintLog; }
void ClearPaintLog() { fw::detail::State().paintLog.clear(); }

bool ChooseMenuItem(HWND window, UINT commandId) {
    if (!fw::backend::IsWindow(window) || !window->menu) return false;
    if (!MenuHasEnabledItem(window->menu->items, commandId)) return false;
    return fw::backend::DeliverCommand(window, commandId, 0);
}

bool PressKey(HWND window, WORD virtualKey, BYTE modifiers) {
    return fw::backend::DeliverKey(window, virtualKey, modifiers);
}

bool UserCommand(HWND window, UINT commandId) {
    if (!fw::backend::IsWindow(window)) return false;
    if (window->menu && MenuHasEnabledItem(window->menu->items, commandId))
        return fw::backend::DeliverCommand(window, commandId, 0);
    if (window->accelerators)
        for (const AcceleratorEntry& entry : window->accelerators->entries)
            if (entry.command == commandId && (entry.flags & FVIRTKEY))
                return fw::backend::DeliverKey(window, entry.key, entry.flags & (FSHIFT | FCONTROL | FALT));
    return false;
}

bool UserClose(HWND window) {
    if (!fw::backend::IsWindow(window) || !(window->style & WS_SYSMENU)) return false;
    return fw::backend::DeliverClose(window);
}

std::optional<int> PostedQuit() { return fw::detail::PostedQuit(); }

}  // namespace fw::testing
