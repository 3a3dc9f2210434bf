// Virtual keys as Qt keys.
#include "QtKeys.h"

#include <array>

namespace fw::qt {

namespace {

struct KeyPair {
    WORD virtualKey;
    Qt::Key key;
};

constexpr std::array kNamedKeys{
    KeyPair{0x08, Qt::Key_Backspace},   KeyPair{0x09, Qt::Key_Tab},    KeyPair{VK_RETURN, Qt::Key_Return},
    KeyPair{VK_ESCAPE, Qt::Key_Escape}, KeyPair{0x20, Qt::Key_Space},  KeyPair{0x21, Qt::Key_PageUp},
    KeyPair{0x22, Qt::Key_PageDown},    KeyPair{0x23, Qt::Key_End},    KeyPair{0x24, Qt::Key_Home},
    KeyPair{0x25, Qt::Key_Left},        KeyPair{0x26, Qt::Key_Up},     KeyPair{0x27, Qt::Key_Right},
    KeyPair{0x28, Qt::Key_Down},        KeyPair{0x2D, Qt::Key_Insert}, KeyPair{0x2E, Qt::Key_Delete},
};

constexpr WORD kFirstFunctionKey = VK_F1;
constexpr WORD kLastFunctionKey = 0x87;  // F24

int QtKeyOf(WORD virtualKey) {
    if (virtualKey >= kFirstFunctionKey && virtualKey <= kLastFunctionKey)
        return Qt::Key_F1 + (virtualKey - kFirstFunctionKey);
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return virtualKey;  // Qt's keys for digits and letters are their codes
    for (const KeyPair& pair : kNamedKeys)
        if (pair.virtualKey == virtualKey) return pair.key;
    return 0;
}

}  // namespace

QKeySequence KeySequenceOf(const AcceleratorEntry& entry) {
    if (!(entry.flags & FVIRTKEY)) return QKeySequence(QString(QChar(entry.key)));
    int key = QtKeyOf(entry.key);
    if (key == 0) return QKeySequence();
    int modifiers = 0;
    if (entry.flags & FSHIFT) modifiers |= Qt::SHIFT;
    if (entry.flags & FCONTROL) modifiers |= Qt::CTRL;
    if (entry.flags & FALT) modifiers |= Qt::ALT;
    return QKeySequence(key | modifiers);
}

}  // namespace fw::qt
