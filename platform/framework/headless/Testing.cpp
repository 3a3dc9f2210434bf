// The test seams: the headless window system's controls, and input as a
// user gives it.
#include "HeadlessWindowSystem.h"

#include <framework/CWinApp.h>
#include <framework/CWnd.h>

#include <memory>

namespace fw::testing {

namespace {

using fw::headless::HeadlessSystem;
using fw::headless::HeadlessWindowSystem;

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

// The application's name as a test gives it: on the application object, as
// the entry point names it, or, while there is none, on a fallback object of
// this library's.
struct GivenName {
    CString name;
    CWinApp* app = nullptr;    // the object named
    LPCTSTR before = nullptr;  // its name before
    std::unique_ptr<CWinApp> fallback;
};

GivenName& Given() {
    static GivenName* given = new GivenName;
    return *given;
}

void TakeNameBack() {
    GivenName& given = Given();
    if (given.fallback)
        given.fallback.reset();
    else if (given.app && AfxGetApp() == given.app)
        given.app->m_pszAppName = given.before;
    given.app = nullptr;
    given.before = nullptr;
}

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { HeadlessSystem().SetMessageBoxHandler(std::move(handler)); }

void SetDialogDriver(DialogDriver driver) { HeadlessSystem().SetDialogDriver(std::move(driver)); }

bool IsHeadless() { return HeadlessSystem().InUse(); }

void Reset() {
    HeadlessWindowSystem& system = HeadlessSystem();
    system.SetMessageBoxHandler(nullptr);
    system.SetDialogDriver(nullptr);
    system.ClearPaintLog();
    system.TakePostedQuit();
    TakeNameBack();
    system.SetDefaultClientSize(HeadlessWindowSystem::kDefaultWidth, HeadlessWindowSystem::kDefaultHeight);
}

void SetApplicationName(LPCTSTR name) {
    TakeNameBack();
    if (!name) return;
    GivenName& given = Given();
    given.name = name;
    if (CWinApp* app = AfxGetApp()) {
        given.app = app;
        given.before = app->m_pszAppName;
        app->m_pszAppName = given.name;
    } else {
        given.fallback = std::make_unique<CWinApp>(name);
        given.app = given.fallback.get();
    }
}

void SetDefaultClientSize(int width, int height) { HeadlessSystem().SetDefaultClientSize(width, height); }

void SetClientSize(HWND window, int width, int height) {
    if (HeadlessOf(window)) HeadlessSystem().SetClientSize(*window, width, height);
}

std::vector<HWND> Windows() { return fw::backend::Windows(); }

CString WindowTitle(HWND window) { return fw::backend::IsWindow(window) ? window->title : CString(); }
bool IsWindowVisible(HWND window) { return fw::backend::IsWindow(window) && window->visible; }
bool IsWindowEnabled(HWND window) { return fw::backend::IsWindow(window) && window->enabled; }

const MenuResource* WindowMenu(HWND window) { return fw::backend::IsWindow(window) ? window->menu : nullptr; }

const IconResource* WindowIcon(HWND window) { return fw::backend::IsWindow(window) ? window->icon : nullptr; }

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

const std::vector<PaintCall>& PaintLog() { return HeadlessSystem().PaintLog(); }
void ClearPaintLog() { HeadlessSystem().ClearPaintLog(); }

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

std::optional<int> PostedQuit() { return HeadlessSystem().PostedQuit(); }

}  // namespace fw::testing
