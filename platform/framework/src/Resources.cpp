// The resource registry. Tables are registered from static initialisers of
// the tool, so the registry is a function-local static: it exists before the
// first registration whatever the order of initialisation.
#include <framework/Resources.h>

#include <vector>

namespace {

std::vector<ResourceTable>& Tables() {
    static std::vector<ResourceTable> tables;
    return tables;
}

template <class T, class Member>
const T* FindIn(Member member, UINT id) {
    for (const ResourceTable& table : Tables())
        for (const T& resource : table.*member)
            if (resource.id == id) return &resource;
    return nullptr;
}

}  // namespace

int IconPaletteIndex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void RegisterResources(const ResourceTable& table) { Tables().push_back(table); }

LPCTSTR FindStringResource(UINT id) {
    const StringResource* s = FindIn<StringResource>(&ResourceTable::strings, id);
    return s ? s->text : nullptr;
}

const MenuResource* FindMenuResource(UINT id) { return FindIn<MenuResource>(&ResourceTable::menus, id); }

const AcceleratorResource* FindAcceleratorResource(UINT id) {
    return FindIn<AcceleratorResource>(&ResourceTable::accelerators, id);
}

const DialogTemplate* FindDialogTemplate(UINT id) { return FindIn<DialogTemplate>(&ResourceTable::dialogs, id); }

const IconResource* FindIconResource(UINT id) { return FindIn<IconResource>(&ResourceTable::icons, id); }
