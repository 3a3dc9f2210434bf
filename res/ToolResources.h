// The tool's resources as data, one table per kind, under the ids of
// Resource.h. Registration.cpp hands them to the framework at static start-up.
#pragma once

#include <framework/Resources.h>

#include <span>

namespace res {

extern const std::span<const StringResource> kStrings;            // Strings.cpp
extern const std::span<const MenuResource> kMenus;                // Menu.cpp
extern const std::span<const AcceleratorResource> kAccelerators;  // Accelerators.cpp
extern const DialogTemplate kAboutDialog;                         // AboutDialog.cpp
extern const DialogTemplate kParamsDialog;                        // ParamsDialog.cpp
extern const std::span<const IconResource> kIcons;                // Icon.cpp

// The whole table as registered.
const ResourceTable& ToolResources();

}  // namespace res
