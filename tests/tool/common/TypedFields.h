// The fields of "BootP Parameters" typed into the headless dialog: one home
// for every test and benchmark that fills the dialog in (the fields and
// their texts: tests/support/DialogFields.h).
#pragma once

#include "DialogFields.h"

#include <framework/Testing.h>

#include <array>
#include <string>

namespace typed {

// Types each field into its edit control, as a user or a paste would.
void Type(fw::testing::DialogInput& input, const Fields& fields);

// A hardware address text that the build accepts: the maker prefix `maker`
// (0 or 1 of UNIT_MAKER_PREFIXES), then `tail`; small letters or capitals.
std::string MakerHardwareText(int maker, const std::array<unsigned char, 3>& tail = {0x00, 0x00, 0x01},
                              bool capitals = false);

}  // namespace typed
