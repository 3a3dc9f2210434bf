// What the port helper (helper/BindUdpPort.cpp) and the layer that runs it
// agree on. Plain types and constants, so that the helper needs nothing
// beyond the C library.
//
//   <helper> <port>      with one end of a socket pair (AF_UNIX,
//                        SOCK_SEQPACKET) on descriptor kChannelDescriptor
//
// The helper makes its own IPv4 UDP socket, allows broadcasts on it, binds it
// to 0.0.0.0:<port> and keeps it. Over the socket pair, one message a
// datagram:
//   helper -> layer   Answer: the bind's result (error 0: bound)
//   layer -> helper   SendRequest, then the datagram's bytes
//   helper -> layer   Answer: the send's result and the bytes sent
// A request the helper may not carry out is answered with EACCES and nothing
// is sent. The helper ends when the layer's end of the pair is closed (also
// by the program's death), and on any message that is not a request.
//
// Called otherwise (no socket pair on the descriptor, other arguments, a port
// it may not bind) it writes its usage line and ends with kUsageStatus.
#pragma once

#include <stdint.h>

namespace ws::porthelper {

inline constexpr int kChannelDescriptor = 3;
inline constexpr int kUsageStatus = 2;

// Where a datagram goes, as it travels (network byte order), and the system's
// send flags.
struct SendRequest {
    uint8_t address[4];
    uint8_t port[2];
    uint8_t reserved[2];
    int32_t flags;
};

struct Answer {
    int32_t error;  // 0, or the errno of the failure
    uint32_t sent;  // bytes sent, when error is 0
};

}  // namespace ws::porthelper
