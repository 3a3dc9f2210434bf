// Counters of the UDP layer of the network namespace the process is in, as
// the system keeps them in /proc/net/snmp; in a namespace made by
// RunInPrivateNetwork they count from 0.
#pragma once

namespace netns {

// Datagrams dropped for a full receive buffer (RcvbufErrors); -1 when the
// counter cannot be read.
long UdpReceiveBufferErrors();

}  // namespace netns
