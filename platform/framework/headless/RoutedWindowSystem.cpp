// The router between a real window system and the headless one.
#include "RoutedWindowSystem.h"

namespace fw::headless {

void RoutedWindowSystem::Route(bool dialogs, bool messageBoxes) {
    m_dialogs = dialogs;
    m_messageBoxes = messageBoxes;
    const bool wanted = dialogs || messageBoxes;
    fw::backend::WindowSystem& current = fw::backend::Current();
    if (wanted && !m_real && &current != &HeadlessSystem()) {
        m_real = &current;
        fw::backend::Install(this);
    } else if (!wanted && m_real) {
        if (&fw::backend::Current() == this) fw::backend::Install(m_real);
        m_real = nullptr;
    }
}

bool RoutedWindowSystem::CreateFrame(NativeWindow& window) {
    window.system = m_real;
    return m_real->CreateFrame(window);
}

bool RoutedWindowSystem::CreateDialog(NativeWindow& window) {
    fw::backend::WindowSystem& maker = m_dialogs ? static_cast<fw::backend::WindowSystem&>(HeadlessSystem()) : *m_real;
    window.system = &maker;
    return maker.CreateDialog(window);
}

int RoutedWindowSystem::MessageBox(NativeWindow* owner, const CString& text, const CString& caption, UINT type,
                                   const std::vector<HWND>& blocked) {
    fw::backend::WindowSystem& shower =
        m_messageBoxes ? static_cast<fw::backend::WindowSystem&>(HeadlessSystem()) : *m_real;
    return shower.MessageBox(owner, text, caption, type, blocked);
}

}  // namespace fw::headless
