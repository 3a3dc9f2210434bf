// Runs a piece of a reliability test inside a private network namespace
// (tests/support/Namespace.h): a forked child whose only interface is its
// loopback. GoogleTest assertions inside the piece count for the test, and
// in a sanitized build the child looks for leaks before it ends (it ends
// without the exit-time check). Where no namespace can be made, the test is
// skipped with the reason.
#pragma once

#include <functional>
#include <string>

namespace reliability {

// Call as the last statement of a test. `body` may call SkipHere.
void InPrivateNetwork(const std::function<void()>& body);

// Inside a body: the test cannot run here; it ends as skipped with `why`.
void SkipHere(const std::string& why);

// Inside a private network: a host route that carries the limited broadcast
// 255.255.255.255 over loopback, so that a broadcast stays in the namespace
// and can be received there. Empty on success, else why not.
std::string RouteBroadcastOverLoopback();

}  // namespace reliability
