// The dialog template in memory, laid out as the system's dialog manager
// reads it: a DLGTEMPLATE with its menu, class, caption and font, then for
// each control a DLGITEMTEMPLATE (on a 4-byte boundary) with its class atom,
// text and an empty creation-data block. Strings are UTF-16 and end with 0.
#include "Win32.h"

#include <cstring>

namespace fw::win32::sys {

namespace {

// Predefined control classes, given by atom.
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;
constexpr WORD kByAtom = 0xFFFF;  // a class or resource given by number

class TemplateWriter {
public:
    template <class T>
    void Put(T value) {
        const std::size_t at = m_bytes.size();
        m_bytes.resize(at + sizeof value);
        std::memcpy(m_bytes.data() + at, &value, sizeof value);
    }
    void PutString(std::string_view utf8) {
        for (wchar_t c : Wide(utf8)) Put(WORD(c));
        Put(WORD(0));
    }
    void AlignTo(std::size_t boundary) {
        while (m_bytes.size() % boundary != 0) m_bytes.push_back(0);
    }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

WORD ClassAtom(DialogItem::Kind kind) {
    switch (kind) {
    case DialogItem::Kind::Button: return kButtonAtom;
    case DialogItem::Kind::Edit: return kEditAtom;
    case DialogItem::Kind::Static: return kStaticAtom;
    }
    return kStaticAtom;
}

}  // namespace

std::vector<std::uint8_t> DialogTemplateBytes(const DialogDesc& desc) {
    TemplateWriter out;
    out.Put(DWORD(desc.style));
    out.Put(DWORD(desc.exStyle));
    out.Put(WORD(desc.items.size()));
    out.Put(short(desc.x));
    out.Put(short(desc.y));
    out.Put(short(desc.cx));
    out.Put(short(desc.cy));
    out.Put(WORD(0));  // no menu
    out.Put(WORD(0));  // the standard dialog class
    out.PutString(desc.caption);
    if (desc.style & DS_SETFONT) {
        out.Put(WORD(desc.pointSize));
        out.PutString(desc.faceName);
    }
    for (const DialogItem& item : desc.items) {
        out.AlignTo(sizeof(DWORD));
        out.Put(DWORD(item.style));
        out.Put(DWORD(0));  // no extended style
        out.Put(short(item.x));
        out.Put(short(item.y));
        out.Put(short(item.cx));
        out.Put(short(item.cy));
        out.Put(WORD(item.id));  // -1 gives 0xFFFF, "no id"
        out.Put(kByAtom);
        out.Put(ClassAtom(item.kind));
        out.PutString(item.text);
        out.Put(WORD(0));  // no creation data
    }
    return out.Take();
}

}  // namespace fw::win32::sys
