// The tool's resources as the framework finds them once registered: the
// title string, the Admin menu, F1, the icon, and the two dialog templates,
// checked against their expected values field by field.
#include "res/Resource.h"

#include <framework/Resources.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

using ItemKind = MenuItemResource::Kind;
using ControlKind = DialogItemTemplate::Kind;

TEST(Resources, IdsAreTheClassicValues) {
    EXPECT_EQ(IDR_MAINFRAME, 128);
    EXPECT_EQ(IDD_UNIT_PARAMS, 102);
    EXPECT_EQ(IDD_ABOUTBOX, 130);
    EXPECT_EQ(IDC_IP_ADDRESS, 1000);
    EXPECT_EQ(IDC_SUBNET_MASK, 1001);
    EXPECT_EQ(IDC_DEFAULT_GATEWAY, 1003);
    EXPECT_EQ(IDC_HARDWARE_ADDRESS, 1004);
    EXPECT_EQ(ID_ADMIN_CONFIGURE, 0x8001);
    EXPECT_EQ(ID_ADMIN_VERIFY, 0x8002);
    EXPECT_EQ(ID_ADMIN_EXIT, 0x8003);
    EXPECT_EQ(ID_APP_ABOUT, 57664);
}

TEST(Resources, TitleStringAndNoApplicationTitle) {
    ASSERT_NE(FindStringResource(IDR_MAINFRAME), nullptr);
    EXPECT_STREQ(FindStringResource(IDR_MAINFRAME), "Tarvelo");
    // Without string 57344 the application name is the executable's.
    EXPECT_EQ(FindStringResource(57344), nullptr);
}

TEST(Resources, AdminMenu) {
    const MenuResource* menu = FindMenuResource(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 1u);
    const MenuItemResource& admin = menu->items[0];
    EXPECT_EQ(admin.kind, ItemKind::Popup);
    EXPECT_STREQ(admin.text, "&Admin");
    EXPECT_EQ(admin.flags, 0u);

    struct Expected {
        ItemKind kind;
        const char* text;
        UINT id;
    };
    const Expected items[] = {
        {ItemKind::Command, "&Configure", ID_ADMIN_CONFIGURE},
        {ItemKind::Command, "&Verify", ID_ADMIN_VERIFY},
        {ItemKind::Separator, nullptr, 0},
        {ItemKind::Command, "E&xit", ID_ADMIN_EXIT},
    };
    ASSERT_EQ(admin.items.size(), std::size(items));
    for (std::size_t k = 0; k < std::size(items); ++k) {
        SCOPED_TRACE(k);
        const MenuItemResource& item = admin.items[k];
        EXPECT_EQ(item.kind, items[k].kind);
        if (items[k].text)
            EXPECT_STREQ(item.text, items[k].text);
        else
            EXPECT_EQ(item.text, nullptr);
        EXPECT_EQ(item.id, items[k].id);
        EXPECT_EQ(item.flags & (MF_GRAYED | MF_CHECKED), 0u);
        EXPECT_TRUE(item.items.empty());
    }
}

TEST(Resources, F1IsTheOnlyAccelerator) {
    const AcceleratorResource* table = FindAcceleratorResource(IDR_MAINFRAME);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->entries.size(), 1u);
    EXPECT_EQ(table->entries[0].flags, FVIRTKEY);
    EXPECT_EQ(table->entries[0].key, VK_F1);
    EXPECT_EQ(table->entries[0].command, ID_APP_ABOUT);
}

TEST(Resources, IconIs32By32In16Colours) {
    const IconResource* icon = FindIconResource(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->height, 32);
    ASSERT_EQ(icon->rows.size(), 32u);
    std::set<char> used;
    for (LPCTSTR row : icon->rows) {
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(std::strlen(row), 32u) << row;
        for (const char* c = row; *c; ++c) {
            EXPECT_TRUE(std::strchr("0123456789ABCDEF.", *c) != nullptr) << row;
            used.insert(*c);
        }
    }
    // A picture, not a blank: several colours and some transparency.
    EXPECT_GE(used.size(), 6u);
    EXPECT_TRUE(used.count('.'));
    // The standard 16 colours: black first, white last.
    EXPECT_EQ(icon->palette[0], RGB(0, 0, 0));
    EXPECT_EQ(icon->palette[15], RGB(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(std::set<COLORREF>(icon->palette.begin(), icon->palette.end()).size(), 16u);
}

// A template's own fields: styles, place and size in dialog units, caption
// and font.
struct Header {
    DWORD style, exStyle;
    short x, y, cx, cy;
    const char* caption;
    WORD pointSize;
    const char* faceName;
};

void ExpectHeader(const DialogTemplate& dialog, const Header& e) {
    EXPECT_EQ(dialog.style, e.style) << std::hex << dialog.style;
    EXPECT_EQ(dialog.exStyle, e.exStyle) << std::hex << dialog.exStyle;
    EXPECT_EQ(dialog.x, e.x);
    EXPECT_EQ(dialog.y, e.y);
    EXPECT_EQ(dialog.cx, e.cx);
    EXPECT_EQ(dialog.cy, e.cy);
    EXPECT_STREQ(dialog.caption, e.caption);
    EXPECT_EQ(dialog.pointSize, e.pointSize);
    EXPECT_STREQ(dialog.faceName, e.faceName);
}

struct Control {
    ControlKind kind;
    const char* text;
    int id;
    DWORD style;
    short x, y, cx, cy;
};

void ExpectControls(const DialogTemplate& dialog, std::span<const Control> expected) {
    ASSERT_EQ(dialog.items.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        const DialogItemTemplate& item = dialog.items[k];
        const Control& e = expected[k];
        EXPECT_EQ(item.kind, e.kind);
        EXPECT_STREQ(item.text, e.text);
        EXPECT_EQ(item.id, e.id);
        EXPECT_EQ(item.style, e.style) << std::hex << item.style;
        EXPECT_EQ(item.x, e.x);
        EXPECT_EQ(item.y, e.y);
        EXPECT_EQ(item.cx, e.cx);
        EXPECT_EQ(item.cy, e.cy);
    }
}

TEST(Resources, AboutBoxTemplate) {
    const DialogTemplate* dialog = FindDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(dialog, nullptr);
    ExpectHeader(*dialog, {0x80C800C0u, 0u, 34, 22, 144, 75, "About Pennigor", 8, "Helv"});
    const Control controls[] = {
        {ControlKind::Static, "Microsoft Windows", -1, 0x50020001, 0, 5, 144, 8},
        {ControlKind::Static, "Microsoft Foundation Classes", -1, 0x50020001, 0, 14, 144, 8},
        {ControlKind::Static, "Pennigor, Windows!", -1, 0x50020001, 0, 23, 144, 8},
        {ControlKind::Static, "Version 3.0", -1, 0x50020001, 0, 36, 144, 8},
        {ControlKind::Button, "OK", IDOK, 0x50030001, 56, 53, 32, 14},
    };
    ExpectControls(*dialog, controls);
}

TEST(Resources, ParametersDialogTemplate) {
    const DialogTemplate* dialog = FindDialogTemplate(IDD_UNIT_PARAMS);
    ASSERT_NE(dialog, nullptr);
    ExpectHeader(*dialog, {0x90C800C0u, 0u, 0, 0, 258, 92, "BootP Parameters", 8, "MS Sans Serif"});
    const Control controls[] = {
        {ControlKind::Edit, "", 1000, 0x50810080, 93, 12, 92, 13},
        {ControlKind::Edit, "", 1001, 0x50810080, 93, 31, 92, 13},
        {ControlKind::Edit, "", 1003, 0x50810080, 93, 50, 92, 13},
        {ControlKind::Edit, "", 1004, 0x50810080, 93, 69, 92, 13},
        {ControlKind::Button, "Go", IDOK, 0x50010001, 203, 22, 50, 15},
        {ControlKind::Button, "Cancel", IDCANCEL, 0x50010000, 204, 42, 50, 14},
        {ControlKind::Static, "IP Address:", -1, 0x50020000, 10, 17, 51, 8},
        {ControlKind::Static, "Subnet Mask:", -1, 0x50020000, 10, 34, 51, 8},
        {ControlKind::Static, "Default Gateway:", -1, 0x50020000, 10, 54, 65, 8},
        {ControlKind::Static, "Hardware Address:", -1, 0x50020000, 10, 70, 66, 8},
    };
    ExpectControls(*dialog, controls);
}

TEST(Resources, NoOtherDialogs) {
    EXPECT_EQ(FindDialogTemplate(100), nullptr);
    EXPECT_EQ(FindDialogTemplate(IDR_MAINFRAME), nullptr);
    EXPECT_EQ(FindMenuResource(IDD_UNIT_PARAMS), nullptr);
}

}  // namespace
