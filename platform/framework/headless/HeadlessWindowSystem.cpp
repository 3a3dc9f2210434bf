// The headless window system.
#include "HeadlessWindowSystem.h"

#include "DialogRunner.h"
#include "HeadlessSurface.h"
#include "RoutedWindowSystem.h"

#include <framework/CWnd.h>

namespace fw::headless {

using fw::testing::PaintCall;

HeadlessWindowSystem& HeadlessSystem() {
    // Never destroyed, like the window registry it serves.
    static HeadlessWindowSystem* system = new HeadlessWindowSystem;
    return *system;
}

namespace {

// Whatever links this library runs its windows here until a real window
// system is installed over it.
const bool kInstalled = (fw::backend::Install(&HeadlessSystem()), true);

RoutedWindowSystem& Router() {
    static RoutedWindowSystem* router = new RoutedWindowSystem;
    return *router;
}

}  // namespace

bool HeadlessWindowSystem::InUse() const { return &fw::backend::Current() == this; }

void HeadlessWindowSystem::SetMessageBoxHandler(fw::testing::MessageBoxHandler handler) {
    m_messageBoxHandler = std::move(handler);
    Router().Route(bool(m_dialogDriver), bool(m_messageBoxHandler));
}

void HeadlessWindowSystem::SetDialogDriver(fw::testing::DialogDriver driver) {
    m_dialogDriver = std::move(driver);
    Router().Route(bool(m_dialogDriver), bool(m_messageBoxHandler));
}

void HeadlessWindowSystem::RecordPaint(PaintCall call) {
    if (InUse()) m_paintLog.push_back(std::move(call));
}

void HeadlessWindowSystem::ReleaseFont(const LogicalFont& font) {
    PaintCall call{};
    call.kind = PaintCall::Kind::DeleteFont;
    call.font = font;
    RecordPaint(std::move(call));
}

HeadlessWindowSystem::Window* HeadlessWindowSystem::Of(const NativeWindow& window) {
    return dynamic_cast<Window*>(window.impl.get());
}

HeadlessWindowSystem::Control* HeadlessWindowSystem::FindControl(const NativeWindow& window, int id) {
    Window* w = Of(window);
    if (!w) return nullptr;
    for (Control& control : w->controls)
        if (control.item->id == id) return &control;
    return nullptr;
}

void HeadlessWindowSystem::SetDefaultClientSize(int width, int height) {
    m_defaultWidth = width;
    m_defaultHeight = height;
}

void HeadlessWindowSystem::SetClientSize(NativeWindow& window, int width, int height) {
    Window* w = Of(window);
    if (!w || (w->width == width && w->height == height)) return;
    w->width = width;
    w->height = height;
    // The frame class redraws everything on a change of width or height.
    w->invalid = true;
    ++w->invalidations;
    fw::backend::DeliverSize(&window);
}

void HeadlessWindowSystem::PaintPending() {
    for (HWND window : fw::backend::Windows()) {
        if (!fw::backend::IsWindow(window) || window->system != this) continue;
        Window* w = Of(*window);
        if (w && w->invalid && window->visible) fw::backend::DeliverPaint(window);
    }
}

bool HeadlessWindowSystem::CreateFrame(NativeWindow& window) {
    auto w = std::make_unique<Window>();
    w->width = m_defaultWidth;
    w->height = m_defaultHeight;
    window.impl = std::move(w);
    return true;
}

bool HeadlessWindowSystem::CreateDialog(NativeWindow& window) {
    const DialogTemplate* dialog = window.dialogTemplate;
    if (!dialog) return false;
    auto w = std::make_unique<Window>();
    w->width = fw::backend::DialogUnitsToPixelsX(dialog->cx, kDialogBase);
    w->height = fw::backend::DialogUnitsToPixelsY(dialog->cy, kDialogBase);
    for (const DialogItemTemplate& item : dialog->items) w->controls.push_back({&item, CString(item.text)});
    window.impl = std::move(w);
    return true;
}

void HeadlessWindowSystem::DestroyWindow(NativeWindow& window) { window.impl.reset(); }

void HeadlessWindowSystem::Show(NativeWindow& window, int) {
    Window* w = Of(window);
    if (w && window.visible) w->invalid = true;
}

RECT HeadlessWindowSystem::ClientRect(const NativeWindow& window) const {
    Window* w = Of(window);
    return w ? RECT{0, 0, w->width, w->height} : RECT{};
}

void HeadlessWindowSystem::Invalidate(NativeWindow& window, LPCRECT, bool) {
    if (Window* w = Of(window)) {
        w->invalid = true;
        ++w->invalidations;
    }
}

void HeadlessWindowSystem::Update(NativeWindow& window) {
    Window* w = Of(window);
    if (w && w->invalid && window.visible) fw::backend::DeliverPaint(&window);
}

PaintSurface* HeadlessWindowSystem::BeginPaint(NativeWindow& window) {
    if (Window* w = Of(window)) w->invalid = false;
    auto* surface = new HeadlessSurface(&window, ClientRect(window));
    surface->Log(PaintCall::Kind::BeginPaint);
    return surface;
}

void HeadlessWindowSystem::EndPaint(NativeWindow&, PaintSurface* surface) {
    auto* headless = dynamic_cast<HeadlessSurface*>(surface);
    if (headless) headless->Log(PaintCall::Kind::EndPaint);
    delete surface;
}

bool HeadlessWindowSystem::ControlText(const NativeWindow& dialog, int id, CString& text) const {
    const Control* control = FindControl(dialog, id);
    if (!control) return false;
    text = control->text;
    return true;
}

bool HeadlessWindowSystem::SetControlText(NativeWindow& dialog, int id, std::string_view text) {
    Control* control = FindControl(dialog, id);
    if (!control) return false;
    control->text = CString(std::string(text));
    return true;
}

void HeadlessWindowSystem::FocusControl(NativeWindow& dialog, int id) {
    Window* w = Of(dialog);
    if (w && FindControl(dialog, id)) w->focus = id;
}

int HeadlessWindowSystem::FocusedControl(const NativeWindow& dialog) const {
    Window* w = Of(dialog);
    return w ? w->focus : 0;
}

void HeadlessWindowSystem::RunModal(NativeWindow& dialog) { DialogRunner(dialog).Drive(m_dialogDriver); }

int HeadlessWindowSystem::MessageBox(NativeWindow* owner, const CString& text, const CString& caption, UINT type,
                                     const std::vector<HWND>&) {
    if (m_messageBoxHandler) return m_messageBoxHandler(fw::testing::MessageBoxCall{text, caption, type, owner});
    // Nobody is there to read it: the one button is pressed at once.
    return IDOK;
}

int HeadlessWindowSystem::RunMessageLoop() {
    // Nothing can arrive from outside: paint what is pending and end with the
    // quit message if one was posted, else at once with -1.
    PaintPending();
    m_postedQuit.reset();
    return fw::backend::TakePostedQuit().value_or(-1);
}

void HeadlessWindowSystem::TakePostedQuit() {
    m_postedQuit.reset();
    fw::backend::TakePostedQuit();
}

}  // namespace fw::headless
