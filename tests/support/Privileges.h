// Privilege controls for tests that run inside a private network namespace
// (see Namespace.h): the lowest port an unprivileged process may bind there,
// and giving up every capability. Each returns an empty text on success, else
// what went wrong.
#pragma once

#include <string>

namespace privileges {

std::string SetUnprivilegedPortStart(int port);
int UnprivilegedPortStart();  // -1 when it cannot be read
std::string DropAllCapabilities();

}  // namespace privileges
