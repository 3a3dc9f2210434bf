// The in-memory dialog templates that the Win32 backend hands the system's
// dialog manager, read back field by field as the dialog manager reads them,
// for the tool's two dialogs and for text beyond ASCII.
#include "ResourceDescs.h"
#include "system/WinApi.h"

#include <framework/Resources.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using fw::win32::sys::DialogDesc;
using fw::win32::sys::DialogItem;

constexpr std::uint16_t kButtonAtom = 0x0080;
constexpr std::uint16_t kEditAtom = 0x0081;
constexpr std::uint16_t kStaticAtom = 0x0082;
constexpr std::uint32_t kSetFont = 0x40;  // DS_SETFONT

// Reads the template as the dialog manager does: little-endian fields,
// 0-terminated UTF-16 strings, items on 4-byte boundaries.
class TemplateReader {
public:
    explicit TemplateReader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
    template <class T>
    T Get() {
        T value{};
        if (m_at + sizeof value > m_bytes.size()) {
            ADD_FAILURE() << "template ends at byte " << m_bytes.size();
            return value;
        }
        std::memcpy(&value, m_bytes.data() + m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }
    std::u16string String() {
        std::u16string text;
        for (char16_t c = Get<char16_t>(); c != 0 && m_at < m_bytes.size(); c = Get<char16_t>()) text += c;
        return text;
    }
    void AlignToDword() { m_at = (m_at + 3) & ~std::size_t(3); }
    std::size_t At() const { return m_at; }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_at = 0;
};

std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::uint16_t AtomOf(DialogItemTemplate::Kind kind) {
    switch (kind) {
    case DialogItemTemplate::Kind::Button: return kButtonAtom;
    case DialogItemTemplate::Kind::Edit: return kEditAtom;
    case DialogItemTemplate::Kind::Static: return kStaticAtom;
    }
    return 0;
}

void ExpectTemplateOf(const DialogTemplate& dialog) {
    const std::vector<std::uint8_t> bytes = fw::win32::sys::DialogTemplateBytes(fw::win32::DialogDescOf(dialog));
    TemplateReader in(bytes);
    EXPECT_EQ(in.Get<std::uint32_t>(), dialog.style);
    EXPECT_EQ(in.Get<std::uint32_t>(), dialog.exStyle);
    EXPECT_EQ(in.Get<std::uint16_t>(), dialog.items.size());
    EXPECT_EQ(in.Get<std::int16_t>(), dialog.x);
    EXPECT_EQ(in.Get<std::int16_t>(), dialog.y);
    EXPECT_EQ(in.Get<std::int16_t>(), dialog.cx);
    EXPECT_EQ(in.Get<std::int16_t>(), dialog.cy);
    EXPECT_EQ(in.Get<std::uint16_t>(), 0u) << "no menu";
    EXPECT_EQ(in.Get<std::uint16_t>(), 0u) << "the standard dialog class";
    EXPECT_EQ(in.String(), Utf16(dialog.caption));
    ASSERT_TRUE(dialog.style & kSetFont);
    EXPECT_EQ(in.Get<std::uint16_t>(), dialog.pointSize);
    EXPECT_EQ(in.String(), Utf16(dialog.faceName)) << "the face as the template names it; the system maps it";
    for (const DialogItemTemplate& item : dialog.items) {
        SCOPED_TRACE(item.text);
        in.AlignToDword();
        EXPECT_EQ(in.At() % 4, 0u);
        EXPECT_EQ(in.Get<std::uint32_t>(), item.style);
        EXPECT_EQ(in.Get<std::uint32_t>(), 0u);
        EXPECT_EQ(in.Get<std::int16_t>(), item.x);
        EXPECT_EQ(in.Get<std::int16_t>(), item.y);
        EXPECT_EQ(in.Get<std::int16_t>(), item.cx);
        EXPECT_EQ(in.Get<std::int16_t>(), item.cy);
        EXPECT_EQ(in.Get<std::uint16_t>(), std::uint16_t(item.id)) << "-1 is 0xFFFF";
        EXPECT_EQ(in.Get<std::uint16_t>(), 0xFFFFu) << "class by atom";
        EXPECT_EQ(in.Get<std::uint16_t>(), AtomOf(item.kind));
        EXPECT_EQ(in.String(), Utf16(item.text ? item.text : ""));
        EXPECT_EQ(in.Get<std::uint16_t>(), 0u) << "no creation data";
    }
    EXPECT_TRUE(in.AtEnd());
}

TEST(DialogTemplate, EveryDialogOfTheResourcesReadsBackAsItsTable) {
    constexpr UINT kAboutBox = 130;
    constexpr UINT kParameters = 102;
    for (UINT id : {kAboutBox, kParameters}) {
        SCOPED_TRACE(id);
        const DialogTemplate* dialog = FindDialogTemplate(id);
        ASSERT_NE(dialog, nullptr);
        ExpectTemplateOf(*dialog);
    }
}

TEST(DialogTemplate, TextIsUtf16AndItemsStartOnFourByteBoundaries) {
    DialogDesc desc;
    desc.style = kSetFont;
    desc.caption =
        "Gr\xC3\xB6\xC3\x9F"
        "e";  // "Größe"
    desc.pointSize = 8;
    desc.faceName = "A";
    DialogItem item;
    item.kind = DialogItem::Kind::Edit;
    item.text = "\xE2\x82\xAC";  // the euro sign
    item.id = 7;
    desc.items = {item, item};
    const std::vector<std::uint8_t> bytes = fw::win32::sys::DialogTemplateBytes(desc);
    // The header to the class is 22 bytes, "Größe" 12, the point size 2,
    // "A" 4: the first item at 40. An item is 18 bytes, its class 4, "€" 4,
    // its creation data 2: 28, so the second starts at 68, a 4-byte boundary
    // already, and ends at 96.
    ASSERT_EQ(bytes.size(), 96u);
    TemplateReader in(bytes);
    in.Get<std::uint32_t>();
    in.Get<std::uint32_t>();
    EXPECT_EQ(in.Get<std::uint16_t>(), 2u);
    for (int i = 0; i < 6; ++i) in.Get<std::uint16_t>();
    EXPECT_EQ(in.String(), u"Gr\u00F6\u00DFe");
    EXPECT_EQ(in.Get<std::uint16_t>(), 8u);
    EXPECT_EQ(in.String(), u"A");
    EXPECT_EQ(in.At(), 40u);
    std::uint16_t euro = 0;
    std::memcpy(&euro, bytes.data() + 40 + 18 + 4, sizeof euro);
    EXPECT_EQ(euro, 0x20ACu);
}

TEST(DialogTemplate, NoFontWithoutSetFont) {
    DialogDesc desc;
    desc.caption = "x";
    desc.pointSize = 8;
    desc.faceName = "Helv";
    EXPECT_EQ(fw::win32::sys::DialogTemplateBytes(desc).size(), 22u + 4u) << "header and caption only";
}

}  // namespace
