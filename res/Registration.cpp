// Hands the tool's resources to the framework at static start-up, before the
// entry point runs. tarvelo_res is an object library, so this file is linked
// into every program that names the library, whether or not anything refers
// to it.
#include "res/ToolResources.h"

namespace res {

namespace {

const DialogTemplate kDialogs[] = {kAboutDialog, kParamsDialog};

}  // namespace

const ResourceTable& ToolResources() {
    static const ResourceTable table{kStrings, kMenus, kAccelerators, kDialogs, kIcons};
    return table;
}

namespace {

[[maybe_unused]] const bool kRegistered = (RegisterResources(ToolResources()), true);

}  // namespace

}  // namespace res
