// Menu 128: the Admin popup. No item starts greyed or checked.
#include "res/Resource.h"
#include "res/ToolResources.h"

namespace {

using Kind = MenuItemResource::Kind;

constexpr MenuItemResource kAdminItems[] = {
    {Kind::Command, "&Configure", ID_ADMIN_CONFIGURE, 0, {}},
    {Kind::Command, "&Verify", ID_ADMIN_VERIFY, 0, {}},
    {Kind::Separator, nullptr, 0, 0, {}},
    {Kind::Command, "E&xit", ID_ADMIN_EXIT, 0, {}},
};

constexpr MenuItemResource kMenuBar[] = {
    {Kind::Popup, "&Admin", 0, 0, kAdminItems},
};

constexpr MenuResource kMenuTable[] = {
    {IDR_MAINFRAME, kMenuBar},
};

}  // namespace

namespace res {
constinit const std::span<const MenuResource> kMenus{kMenuTable};
}
