// The string table: the frame's title. It holds no application title (57344),
// so message boxes without a caption of their own show the executable's name.
#include "res/Resource.h"
#include "res/ToolResources.h"

namespace {

constexpr StringResource kStringTable[] = {
    {IDR_MAINFRAME, "Tarvelo"},
};

}  // namespace

namespace res {
constinit const std::span<const StringResource> kStrings{kStringTable};
}
