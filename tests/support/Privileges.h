// Privilege controls for tests that run inside a private network namespace
// (see Namespace.h): the lowest port an unprivileged process may bind there,
// and giving up, for the calling thread (a child's only one), the privilege
// of binding below it or every capability. Each returns an empty text on
// success, else what went wrong.
#pragma once

#include <string>

namespace privileges {

std::string SetUnprivilegedPortStart(int port);
int UnprivilegedPortStart();      // -1 when it cannot be read
std::string DropPortPrivilege();  // CAP_NET_BIND_SERVICE alone
std::string DropAllCapabilities();

}  // namespace privileges
