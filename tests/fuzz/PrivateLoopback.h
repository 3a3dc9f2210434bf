// Puts this whole process into a private network namespace of its own, with
// only its loopback interface, up, and keeps it on one CPU, so that loopback
// datagrams are delivered in the order sent. For fuzz targets that exchange
// datagrams: nothing they send can leave the namespace, and they may bind
// port 161. Must be called while the process has one thread.
#pragma once

#include <string>

namespace loopback {

// Empty when the process is inside its private network, else why not.
std::string EnterPrivateLoopback();

}  // namespace loopback
