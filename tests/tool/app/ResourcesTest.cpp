// The tool's resources as the framework finds them once registered: the
// title string, the Admin menu, F1, the icon, and the two dialogs as a user
// meets them (captions, texts, labels, tab order, every control inside); every
// command they give is handled by the main frame.
#include "DialogFields.h"
#include "ExpectedTexts.h"
#include "app/UnitToolFrame.h"
#include "res/Resource.h"

#include <framework/MessageMap.h>
#include <framework/Resources.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using ItemKind = MenuItemResource::Kind;
using ControlKind = DialogItemTemplate::Kind;

TEST(Resources, IdsAreTheClassicValues) {
    EXPECT_EQ(IDR_MAINFRAME, 128);
    EXPECT_EQ(IDD_UNIT_PARAMS, 102);
    EXPECT_EQ(IDD_ABOUTBOX, 130);
    for (const typed::Field& f : typed::kFields) EXPECT_EQ(f.id, f.number) << f.name;
    EXPECT_EQ(ID_ADMIN_CONFIGURE, 0x8001);
    EXPECT_EQ(ID_ADMIN_VERIFY, 0x8002);
    EXPECT_EQ(ID_ADMIN_EXIT, 0x8003);
    EXPECT_EQ(ID_APP_ABOUT, 57664);
}

TEST(Resources, TitleStringAndNoApplicationTitle) {
    ASSERT_NE(FindStringResource(IDR_MAINFRAME), nullptr);
    EXPECT_STREQ(FindStringResource(IDR_MAINFRAME), expected::kFrameTitle);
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

// What a user meets in a dialog, whatever the exact numbers of its layout
// (the resource data states those, with its style words checked where it is
// written): every control lies inside the dialog, no two controls share an
// id other than -1, and it is a modal frame with a caption and a close box.
void ExpectSoundDialog(const DialogTemplate& dialog) {
    constexpr DWORD kModalFrame = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    EXPECT_EQ(dialog.style & kModalFrame, kModalFrame) << std::hex << dialog.style;
    std::set<int> ids;
    for (const DialogItemTemplate& item : dialog.items) {
        SCOPED_TRACE(item.text ? item.text : "(no text)");
        EXPECT_GE(item.x, 0);
        EXPECT_GE(item.y, 0);
        EXPECT_GT(item.cx, 0);
        EXPECT_GT(item.cy, 0);
        EXPECT_LE(item.x + item.cx, dialog.cx) << "inside the dialog's width";
        EXPECT_LE(item.y + item.cy, dialog.cy) << "inside the dialog's height";
        EXPECT_TRUE(item.style & WS_VISIBLE);
        if (item.id != -1) {
            EXPECT_TRUE(ids.insert(item.id).second) << "id " << item.id << " twice";
        }
    }
}

// The controls of a kind, in template (tab) order.
std::vector<const DialogItemTemplate*> OfKind(const DialogTemplate& dialog, ControlKind kind) {
    std::vector<const DialogItemTemplate*> items;
    for (const DialogItemTemplate& item : dialog.items)
        if (item.kind == kind) items.push_back(&item);
    return items;
}

// The label of an edit: the one static text that stands left of it on its
// row (its middle within the edit's height).
const DialogItemTemplate* LabelOf(const DialogTemplate& dialog, const DialogItemTemplate& edit) {
    const DialogItemTemplate* label = nullptr;
    for (const DialogItemTemplate* item : OfKind(dialog, ControlKind::Static)) {
        const int middle = item->y + item->cy / 2;
        if (middle >= edit.y && middle < edit.y + edit.cy && item->x + item->cx <= edit.x) {
            if (label) return nullptr;  // two labels
            label = item;
        }
    }
    return label;
}

TEST(Resources, AboutBoxTemplate) {
    const DialogTemplate* dialog = FindDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, expected::kAboutTitle);
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_STREQ(dialog->faceName, "Helv");
    ExpectSoundDialog(*dialog);

    // Four centred lines, top to bottom, and one OK button.
    const auto& lines = expected::kAboutLines;
    const auto statics = OfKind(*dialog, ControlKind::Static);
    ASSERT_EQ(statics.size(), std::size(lines));
    for (std::size_t k = 0; k < statics.size(); ++k) {
        SCOPED_TRACE(lines[k]);
        EXPECT_STREQ(statics[k]->text, lines[k]);
        EXPECT_TRUE(statics[k]->style & SS_CENTER);
        if (k > 0) {
            EXPECT_GE(statics[k]->y, statics[k - 1]->y + statics[k - 1]->cy) << "below the line before";
        }
    }
    const auto buttons = OfKind(*dialog, ControlKind::Button);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_STREQ(buttons[0]->text, "OK");
    EXPECT_EQ(buttons[0]->id, IDOK);
    EXPECT_TRUE(buttons[0]->style & BS_DEFPUSHBUTTON);
    EXPECT_TRUE(OfKind(*dialog, ControlKind::Edit).empty());
}

TEST(Resources, ParametersDialogTemplate) {
    const DialogTemplate* dialog = FindDialogTemplate(IDD_UNIT_PARAMS);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, "BootP Parameters");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_STREQ(dialog->faceName, "MS Sans Serif");
    ExpectSoundDialog(*dialog);

    // The edits in tab order, each empty, bordered, reached by Tab,
    // scrolling its text rather than limiting it, and labelled on its row.
    const auto& fields = typed::kFields;
    const auto edits = OfKind(*dialog, ControlKind::Edit);
    ASSERT_EQ(edits.size(), std::size(fields));
    for (std::size_t k = 0; k < edits.size(); ++k) {
        SCOPED_TRACE(fields[k].label);
        const DialogItemTemplate& edit = *edits[k];
        EXPECT_EQ(edit.id, fields[k].id);
        EXPECT_STREQ(edit.text, "");
        EXPECT_EQ(edit.style & (WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL), WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL);
        const DialogItemTemplate* label = LabelOf(*dialog, edit);
        ASSERT_NE(label, nullptr) << "one label left of the edit on its row";
        EXPECT_STREQ(label->text, fields[k].label);
    }
    EXPECT_EQ(OfKind(*dialog, ControlKind::Static).size(), std::size(fields)) << "no text but the labels";

    // The tab order: the edits, then Go (the default button), then Cancel;
    // nothing but the edits, their labels and the two buttons.
    ASSERT_EQ(dialog->items.size(), 2 * std::size(fields) + 2);
    const auto buttons = OfKind(*dialog, ControlKind::Button);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0], &dialog->items[std::size(fields)]);
    EXPECT_STREQ(buttons[0]->text, "Go");
    EXPECT_EQ(buttons[0]->id, IDOK);
    EXPECT_TRUE(buttons[0]->style & BS_DEFPUSHBUTTON);
    EXPECT_STREQ(buttons[1]->text, "Cancel");
    EXPECT_EQ(buttons[1]->id, IDCANCEL);
    EXPECT_FALSE(buttons[1]->style & BS_DEFPUSHBUTTON);
    for (const DialogItemTemplate* button : buttons) EXPECT_TRUE(button->style & WS_TABSTOP);
}

// Every command the menu and the accelerator give reaches a handler of the
// main frame's own map.
TEST(Resources, EveryMenuCommandIsHandledByTheFrame) {
    const MessageMap* map = CUnitToolFrame::GetThisMessageMap();
    std::vector<UINT> commands;
    const MenuResource* menu = FindMenuResource(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    for (const MenuItemResource& top : menu->items)
        for (const MenuItemResource& item : top.items)
            if (item.kind == ItemKind::Command) commands.push_back(item.id);
    const AcceleratorResource* table = FindAcceleratorResource(IDR_MAINFRAME);
    ASSERT_NE(table, nullptr);
    for (const auto& entry : table->entries) commands.push_back(entry.command);
    ASSERT_FALSE(commands.empty());
    for (UINT id : commands) {
        const MessageMapEntry* entry = FindMessageEntry(map, WM_COMMAND, 0, id);
        ASSERT_NE(entry, nullptr) << "command " << id;
        EXPECT_TRUE(std::find_if(map->entries.begin(), map->entries.end(),
                                 [&](const MessageMapEntry& own) { return &own == entry; }) != map->entries.end())
            << "command " << id << " is handled by the frame's own map";
    }
}

TEST(Resources, NoOtherDialogs) {
    EXPECT_EQ(FindDialogTemplate(100), nullptr);
    EXPECT_EQ(FindDialogTemplate(IDR_MAINFRAME), nullptr);
    EXPECT_EQ(FindMenuResource(IDD_UNIT_PARAMS), nullptr);
}

}  // namespace
