// Typed message maps: each class that handles messages has one static table of
// entries, chained to its base class's table. Dispatch walks the chain from the
// most derived class and calls the first entry that matches the message, the
// notification code and the command or control id.
//
//   const MessageMap* CMyFrame::GetThisMessageMap() {
//       static const MessageMapEntry entries[] = {
//           OnMessage(WM_PAINT, &CMyFrame::OnPaint),
//           OnCommand(ID_FILE_OPEN, &CMyFrame::OnOpen),
//       };
//       static const MessageMap map{CFrameWnd::GetThisMessageMap(), entries};
//       return &map;
//   }
#pragma once

#include <framework/Types.h>

#include <span>
#include <type_traits>

class CCmdTarget;

// Every handler of a map takes no arguments and returns nothing; the message's
// parameters are not needed by any handler of this kind of tool.
using MessageHandler = void (CCmdTarget::*)();

struct MessageMapEntry {
    UINT message;  // WM_PAINT, WM_COMMAND, WM_CLOSE, ...
    UINT code;     // WM_COMMAND: notification code (0 for menus, accelerators and BN_CLICKED)
    UINT id;       // WM_COMMAND: command or control id; 0 otherwise
    MessageHandler handler;
};

struct MessageMap {
    const MessageMap* base;  // the base class's map; null at the root
    std::span<const MessageMapEntry> entries;
};

// A window message with no id, such as WM_PAINT or WM_CLOSE.
template <class T>
MessageMapEntry OnMessage(UINT message, void (T::*handler)()) {
    static_assert(std::is_base_of_v<CCmdTarget, T>);
    return {message, 0, 0, static_cast<MessageHandler>(handler)};
}

// A command from a menu item or an accelerator.
template <class T>
MessageMapEntry OnCommand(UINT id, void (T::*handler)()) {
    static_assert(std::is_base_of_v<CCmdTarget, T>);
    return {WM_COMMAND, 0, id, static_cast<MessageHandler>(handler)};
}

// A notification from a control, such as BN_CLICKED from a button.
template <class T>
MessageMapEntry OnControl(UINT code, UINT id, void (T::*handler)()) {
    static_assert(std::is_base_of_v<CCmdTarget, T>);
    return {WM_COMMAND, code, id, static_cast<MessageHandler>(handler)};
}

// The first entry of the chain that matches, or null.
const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, UINT code, UINT id);
