// Runs a piece of a test written with GoogleTest assertions inside a private
// network namespace (see Namespace.h for what the child sees there).
//
// The assertions the piece makes in the child cross back: each failure, with
// its file, line and traces, fails the test in the parent, and a GTEST_SKIP()
// in the piece skips it. Where no namespace can be made, the test is skipped
// with the reason, or the piece runs in the test's own process when the
// caller allows that (pieces that send only to loopback). Call it as the last
// statement of a test:
//
//   netns::InPrivateNetwork([&] {
//       ASSERT_EQ(Bind(67), 0);
//   }, netns::Options{.broadcastOnLoopback = true});
#pragma once

#include "Namespace.h"

#include <functional>

namespace netns {

// What to do where no namespace can be made: skip, or run the piece in the
// test's own process (only for pieces that send to loopback alone), the last
// one only when the process may bind privileged ports.
enum class HostFallback { Skip, RunOnHostLoopback, RunOnHostLoopbackAsRoot };

void InPrivateNetwork(const std::function<void()>& piece, const Options& options = {},
                      HostFallback fallback = HostFallback::Skip);

}  // namespace netns
