// Runs a piece of a test inside a network of its own: a forked child in a new
// user namespace with a new network namespace. Its only interface is loopback,
// brought up, with a host route that carries the limited broadcast
// 255.255.255.255 over loopback, so a broadcast stays inside the namespace and
// can be received there. Nothing sent in it can reach another machine, and
// privileged ports may be bound without privileges on the host.
//
// The child's test failures are printed as usual and make the test fail in
// the parent. Where no namespace can be made, the test is skipped with the
// reason, or the piece runs in the test's own process when the caller allows
// that (pieces that send only to loopback).
#pragma once

#include <functional>
#include <string>

namespace nettest {

// What to do where no namespace can be made: skip, or run the piece in the
// test's own process (only for pieces that send to loopback alone), the last
// one only when the process may bind privileged ports.
enum class HostFallback { Skip, RunOnHostLoopback, RunOnHostLoopbackAsRoot };

// Call as the last statement of a test.
void InPrivateNetwork(const std::function<void()>& body, HostFallback fallback = HostFallback::Skip);

// True inside a private network made by InPrivateNetwork.
bool InsidePrivateNetwork();

// Gives up, for the rest of this process, the privilege of binding ports
// below 1024 (meant for the child of InPrivateNetwork).
bool DropPortPrivilege();

// Datagrams the UDP layer of this network dropped for a full receive buffer
// (the RcvbufErrors counter; counts from 0 in a fresh namespace).
long UdpReceiveBufferErrors();

}  // namespace nettest
