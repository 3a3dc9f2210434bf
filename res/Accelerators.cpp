// Accelerator table 128: F1 opens the About box. No menu item carries that
// command, so the key is the only way to it.
#include "res/Resource.h"
#include "res/ToolResources.h"

namespace {

constexpr AcceleratorEntry kMainFrameKeys[] = {
    {FVIRTKEY, VK_F1, ID_APP_ABOUT},
};

constexpr AcceleratorResource kAcceleratorTable[] = {
    {IDR_MAINFRAME, kMainFrameKeys},
};

}  // namespace

namespace res {
constinit const std::span<const AcceleratorResource> kAccelerators{kAcceleratorTable};
}
