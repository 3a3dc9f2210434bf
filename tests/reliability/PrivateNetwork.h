// The private network the reliability tests run their network pieces in
// (tests/support/InPrivateNetwork.h): its loopback carries the limited
// broadcast, so the broadcasts that are not made to fail stay inside and can
// be received there, and the child stays on one CPU, so loopback datagrams
// are delivered in the order sent. Where none can be made, the test is
// skipped with the reason; in a sanitized build the child is checked for
// leaks before it ends.
#pragma once

#include <InPrivateNetwork.h>

namespace reliability {

inline netns::Options PrivateNetwork()
{
    netns::Options options;
    options.broadcastOnLoopback = true;
    options.oneCpu = true;
    return options;
}

}  // namespace reliability
