// Resources to specifications: copies of the data in plain types; the
// values (styles, flags, keys) are the classic ones on both sides.
#include "ResourceDescs.h"

#include <string_view>

namespace fw::win32 {

namespace {

std::string Text(LPCTSTR text) { return text ? std::string(text) : std::string(); }

sys::MenuEntry EntryOf(const MenuItemResource& item) {
    sys::MenuEntry entry;
    entry.text = Text(item.text);
    entry.id = item.id;
    entry.flags = item.flags;
    switch (item.kind) {
    case MenuItemResource::Kind::Command: entry.kind = sys::MenuEntry::Kind::Command; break;
    case MenuItemResource::Kind::Separator: entry.kind = sys::MenuEntry::Kind::Separator; break;
    case MenuItemResource::Kind::Popup:
        entry.kind = sys::MenuEntry::Kind::Popup;
        for (const MenuItemResource& inner : item.items) entry.items.push_back(EntryOf(inner));
        break;
    }
    return entry;
}

sys::DialogItem::Kind KindOf(DialogItemTemplate::Kind kind) {
    switch (kind) {
    case DialogItemTemplate::Kind::Button: return sys::DialogItem::Kind::Button;
    case DialogItemTemplate::Kind::Edit: return sys::DialogItem::Kind::Edit;
    case DialogItemTemplate::Kind::Static: return sys::DialogItem::Kind::Static;
    }
    return sys::DialogItem::Kind::Static;
}

}  // namespace

std::vector<sys::MenuEntry> MenuDesc(const MenuResource& menu) {
    std::vector<sys::MenuEntry> entries;
    for (const MenuItemResource& item : menu.items) entries.push_back(EntryOf(item));
    return entries;
}

std::vector<sys::Accelerator> AcceleratorDesc(const AcceleratorResource& table) {
    std::vector<sys::Accelerator> entries;
    for (const AcceleratorEntry& entry : table.entries) entries.push_back({entry.flags, entry.key, entry.command});
    return entries;
}

sys::IconPicture IconDesc(const IconResource& icon) {
    sys::IconPicture picture;
    if (icon.width <= 0 || icon.height <= 0 || icon.rows.size() != std::size_t(icon.height)) return picture;
    for (LPCTSTR row : icon.rows) {
        const std::string_view line = row ? std::string_view(row) : std::string_view();
        if (line.size() != std::size_t(icon.width)) return sys::IconPicture{};
        for (char c : line) {
            if (c == '.') {
                picture.colors.push_back(0);
                picture.opaque.push_back(false);
                continue;
            }
            const int index = IconPaletteIndex(c);
            if (index < 0) return sys::IconPicture{};
            picture.colors.push_back(icon.palette[std::size_t(index)]);
            picture.opaque.push_back(true);
        }
    }
    picture.width = icon.width;
    picture.height = icon.height;
    return picture;
}

sys::DialogDesc DialogDescOf(const DialogTemplate& dialog) {
    sys::DialogDesc desc;
    desc.style = dialog.style;
    desc.exStyle = dialog.exStyle;
    desc.x = dialog.x;
    desc.y = dialog.y;
    desc.cx = dialog.cx;
    desc.cy = dialog.cy;
    desc.caption = Text(dialog.caption);
    desc.pointSize = dialog.pointSize;
    desc.faceName = Text(dialog.faceName);
    for (const DialogItemTemplate& item : dialog.items) {
        sys::DialogItem control;
        control.kind = KindOf(item.kind);
        control.text = Text(item.text);
        control.id = item.id;
        control.style = item.style;
        control.x = item.x;
        control.y = item.y;
        control.cx = item.cx;
        control.cy = item.cy;
        desc.items.push_back(std::move(control));
    }
    return desc;
}

sys::FontDesc FontDescOf(const LogicalFont& font) {
    return sys::FontDesc{font.height,        font.width,     font.escapement,     font.orientation,   font.weight,
                         font.italic,        font.underline, font.strikeOut,      font.charSet,       font.outPrecision,
                         font.clipPrecision, font.quality,   font.pitchAndFamily, font.faceName.Str()};
}

}  // namespace fw::win32
