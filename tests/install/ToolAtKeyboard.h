// The tool's two commands as a user chooses them on the keyboard (through
// UserAtKeyboard), for the tests that drive a running program: Admin >
// Configure with the fields typed in their tab order, and Admin > Exit.
#pragma once

#include "UserAtKeyboard.h"

#include "DialogFields.h"

#include <string>

namespace install {

// In the main window `main`: Alt+A, C, the fields, Enter for Go; "" once
// Go was pressed, else what went wrong.
std::string ConfigureAtKeyboard(const UserAtKeyboard& user, const std::string& main, const typed::Fields& fields);

// Alt+A, X; "" once chosen, else what went wrong.
std::string ExitAtKeyboard(const UserAtKeyboard& user, const std::string& main);

}  // namespace install
