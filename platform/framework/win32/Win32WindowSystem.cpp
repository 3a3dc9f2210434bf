// The Win32 window system: the core's requests carried out by the system's
// side (system/WinApi.h), and the system's reports delivered to the core.
#include <framework/win32/Win32WindowSystem.h>

#include "ResourceDescs.h"
#include "Win32PaintSurface.h"
#include "Win32Windows.h"

#include <framework/backend/Input.h>
#include <framework/backend/Quit.h>
#include <framework/backend/WindowRegistry.h>

namespace fw::win32 {

namespace {

// What the backend keeps in a window record: the system's window.
struct Win32Window final : fw::backend::WindowImpl {
    sys::Window handle = nullptr;
};

Win32Window* Of(const NativeWindow& window) { return dynamic_cast<Win32Window*>(window.impl.get()); }

// The owner's system window, when the owner is a window of this system.
sys::Window OwnerHandle(const NativeWindow& window, const fw::backend::WindowSystem* system) {
    if (!window.owner || !fw::backend::IsWindow(window.owner) || window.owner->system != system) return nullptr;
    return HandleOf(*window.owner);
}

void Attach(NativeWindow& window, sys::Window handle) {
    auto impl = std::make_unique<Win32Window>();
    impl->handle = handle;
    window.impl = std::move(impl);
}

// The system's reports; each cookie is the core's window record, which the
// core checks (gone or disabled windows drop input).
class Reports final : public sys::EventSink {
public:
    void Command(void* cookie, unsigned id, unsigned code) override {
        fw::backend::DeliverCommand(static_cast<HWND>(cookie), id, code);
    }
    void Close(void* cookie) override { fw::backend::DeliverClose(static_cast<HWND>(cookie)); }
    void Paint(void* cookie) override { fw::backend::DeliverPaint(static_cast<HWND>(cookie)); }
    void Resized(void* cookie) override { fw::backend::DeliverSize(static_cast<HWND>(cookie)); }
};

Reports& TheReports() {
    static Reports* reports = new Reports;
    return *reports;
}

}  // namespace

bool Win32WindowSystem::CreateFrame(NativeWindow& window) {
    sys::FrameDesc desc;
    desc.cookie = &window;
    desc.title = window.title.Str();
    // FWS_ADDTOTITLE is the framework's, not a window style.
    desc.style = window.style & ~FWS_ADDTOTITLE;
    desc.owner = OwnerHandle(window, this);
    if (window.menu) {
        desc.hasMenu = true;
        desc.menu = MenuDesc(*window.menu);
    }
    if (window.accelerators) desc.accelerators = AcceleratorDesc(*window.accelerators);
    if (window.icon) {
        desc.iconKey = window.icon;
        desc.icon = IconDesc(*window.icon);
    }
    sys::Window handle = sys::MakeFrame(desc);
    if (!handle) return false;
    Attach(window, handle);
    return true;
}

bool Win32WindowSystem::CreateDialog(NativeWindow& window) {
    if (!window.dialogTemplate) return false;
    sys::DialogDesc desc = DialogDescOf(*window.dialogTemplate);
    desc.cookie = &window;
    desc.owner = OwnerHandle(window, this);
    sys::Window handle = sys::MakeDialog(desc);
    if (!handle) return false;
    Attach(window, handle);
    return true;
}

void Win32WindowSystem::DestroyWindow(NativeWindow& window) {
    if (sys::Window handle = HandleOf(window)) sys::Destroy(handle);
    window.impl.reset();
}

void Win32WindowSystem::ApplyEnabled(NativeWindow& window) {
    if (sys::Window handle = HandleOf(window)) sys::Enable(handle, window.enabled);
}

void Win32WindowSystem::Show(NativeWindow& window, int showCommand) {
    if (sys::Window handle = HandleOf(window)) sys::Show(handle, showCommand);
}

RECT Win32WindowSystem::ClientRect(const NativeWindow& window) const {
    sys::Window handle = HandleOf(window);
    if (!handle) return RECT{};
    const sys::Rect r = sys::ClientRect(handle);
    return RECT{LONG(r.left), LONG(r.top), LONG(r.right), LONG(r.bottom)};
}

void Win32WindowSystem::Invalidate(NativeWindow& window, LPCRECT rect, bool erase) {
    sys::Window handle = HandleOf(window);
    if (!handle) return;
    if (rect) {
        const sys::Rect r{rect->left, rect->top, rect->right, rect->bottom};
        sys::Invalidate(handle, &r, erase);
    } else {
        sys::Invalidate(handle, nullptr, erase);
    }
}

void Win32WindowSystem::Update(NativeWindow& window) {
    if (sys::Window handle = HandleOf(window)) sys::Update(handle);
}

PaintSurface* Win32WindowSystem::BeginPaint(NativeWindow& window) {
    sys::Window handle = HandleOf(window);
    if (!handle) return nullptr;
    sys::Painting* painting = sys::BeginPainting(handle);
    return painting ? new Win32PaintSurface(painting) : nullptr;
}

void Win32WindowSystem::EndPaint(NativeWindow&, PaintSurface* surface) {
    auto* win32Surface = dynamic_cast<Win32PaintSurface*>(surface);
    if (!win32Surface) return;
    win32Surface->End();
    delete win32Surface;
}

bool Win32WindowSystem::ControlText(const NativeWindow& dialog, int id, CString& text) const {
    sys::Window handle = HandleOf(dialog);
    std::string value;
    if (!handle || !sys::ControlText(handle, id, value)) return false;
    text = CString(std::move(value));
    return true;
}

bool Win32WindowSystem::SetControlText(NativeWindow& dialog, int id, std::string_view text) {
    sys::Window handle = HandleOf(dialog);
    return handle && sys::SetControlText(handle, id, text);
}

void Win32WindowSystem::FocusControl(NativeWindow& dialog, int id) {
    if (sys::Window handle = HandleOf(dialog)) sys::FocusControl(handle, id);
}

int Win32WindowSystem::FocusedControl(const NativeWindow& dialog) const {
    sys::Window handle = HandleOf(dialog);
    return handle ? sys::FocusedControl(handle) : 0;
}

void Win32WindowSystem::RunModal(NativeWindow& dialog) {
    if (sys::Window handle = HandleOf(dialog)) sys::RunModal(handle);
}

void Win32WindowSystem::EndModal(NativeWindow& dialog) {
    if (sys::Window handle = HandleOf(dialog)) sys::EndModal(handle);
}

int Win32WindowSystem::MessageBox(NativeWindow* owner, const CString& text, const CString& caption, UINT type,
                                  const std::vector<HWND>& blocked) {
    sys::Window ownerHandle = owner && owner->system == this ? HandleOf(*owner) : nullptr;
    // The system's box disables its owner (or, task-modal, every window of
    // the thread) itself, and enables it again before the box goes, so that
    // the system activates it again and its dialog manager gives the focus
    // back to the control that had it. A window the core has disabled
    // already would stay disabled past the box and lose the activation:
    // the system's side of each is enabled for the box to take over. The
    // core's records stay disabled, so no input reaches the program
    // meanwhile.
    for (HWND window : blocked)
        if (fw::backend::IsWindow(window) && window->system == this)
            if (sys::Window handle = HandleOf(*window)) sys::Enable(handle, true);
    return sys::ShowMessageBox(ownerHandle, text.View(), caption.View(), type);
}

int Win32WindowSystem::RunMessageLoop() {
    // A quit posted before the loop started ends it at once.
    if (std::optional<int> quit = fw::backend::TakePostedQuit()) return *quit;
    const int exitCode = sys::RunMessageLoop();
    fw::backend::TakePostedQuit();
    return exitCode;
}

void Win32WindowSystem::PostQuit(int exitCode) { sys::PostQuit(exitCode); }

ScopedWin32WindowSystem::ScopedWin32WindowSystem() {
    sys::Initialise(&TheReports());
    m_previous = fw::backend::Install(&m_system);
}

ScopedWin32WindowSystem::~ScopedWin32WindowSystem() {
    fw::backend::DetachAllWindows();
    fw::backend::Install(m_previous);
}

void ScopedWin32WindowSystem::Check() const {
    if (m_checked) return;
    m_checked = true;
    m_started = sys::CanMakeWindows(m_reason);
}

bool ScopedWin32WindowSystem::Started() const {
    Check();
    return m_started;
}

const std::string& ScopedWin32WindowSystem::Reason() const {
    Check();
    return m_reason;
}

sys::Window HandleOf(const NativeWindow& window) {
    const Win32Window* w = Of(window);
    return w ? w->handle : nullptr;
}

}  // namespace fw::win32
