// Resources: the data a tool hands the framework (strings, menus, accelerator
// tables, dialog templates, icons), each under a numeric id. A tool registers
// one table at static start-up; the framework looks resources up by id and the
// window-system backend draws them.
#pragma once

#include <framework/Types.h>

#include <span>

struct StringResource {
    UINT id;
    LPCTSTR text;
};

// One item of a menu: a command, a separator, or a popup holding more items.
struct MenuItemResource {
    enum class Kind { Command, Separator, Popup };
    Kind kind;
    LPCTSTR text;                             // '&' marks the mnemonic; null for a separator
    UINT id;                                  // command id; 0 for a separator or popup
    UINT flags;                               // MF_GRAYED, MF_CHECKED
    std::span<const MenuItemResource> items;  // a popup's items
};

struct MenuResource {
    UINT id;
    std::span<const MenuItemResource> items;  // the menu bar's entries
};

struct AcceleratorEntry {
    BYTE flags;  // FVIRTKEY, FSHIFT, FCONTROL, FALT
    WORD key;    // virtual key (with FVIRTKEY) or character
    WORD command;
};

struct AcceleratorResource {
    UINT id;
    std::span<const AcceleratorEntry> entries;
};

// One control of a dialog template; coordinates in dialog units.
struct DialogItemTemplate {
    enum class Kind { Button, Edit, Static };
    Kind kind;
    LPCTSTR text;
    int id;  // -1 for none
    DWORD style;
    short x, y, cx, cy;
};

struct DialogTemplate {
    UINT id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;  // dialog units
    LPCTSTR caption;
    WORD pointSize;                             // with DS_SETFONT
    LPCTSTR faceName;                           // classic face names are mapped to the system's faces
    std::span<const DialogItemTemplate> items;  // in template order, the tab order
};

// A palette image: one row of text a line, one character a pixel, each a
// hexadecimal index into the 16-colour palette, or '.' for transparent.
struct IconResource {
    UINT id;
    int width;
    int height;
    std::span<const COLORREF, 16> palette;
    std::span<LPCTSTR const> rows;
};

// The transparent pixel of an icon row.
constexpr char kIconTransparent = '.';

// The palette index a character of an icon row stands for: 0 to 15 for a
// hexadecimal digit (either case), -1 for anything else ('.' included).
int IconPaletteIndex(char c);

struct ResourceTable {
    std::span<const StringResource> strings;
    std::span<const MenuResource> menus;
    std::span<const AcceleratorResource> accelerators;
    std::span<const DialogTemplate> dialogs;
    std::span<const IconResource> icons;
};

// Registers the tool's resources. Called once, before the entry point runs.
void RegisterResources(const ResourceTable& table);

// Look-ups; null when there is no resource of that id.
LPCTSTR FindStringResource(UINT id);
const MenuResource* FindMenuResource(UINT id);
const AcceleratorResource* FindAcceleratorResource(UINT id);
const DialogTemplate* FindDialogTemplate(UINT id);
const IconResource* FindIconResource(UINT id);
