// What the port helper (helper/BindUdpPort.cpp) and the layer that runs it
// agree on: the descriptor the socket is handed over on, the arguments, and
// the meaning of the helper's exit status. Plain constants, so that the
// helper needs nothing beyond the C library.
//
//   <helper> 0.0.0.0 <port>      with the socket on descriptor kSocketDescriptor
//
// Exit status:
//   0                      the socket is bound to 0.0.0.0:<port>
//   1 .. kLastErrno        bind failed with that errno (EACCES: the helper
//                          holds no privilege; EADDRINUSE: the port is held)
//   kRefused...            the request was refused; nothing was bound
// Any other ending (a signal, 126, 127) means the helper did not run as meant.
#pragma once

namespace ws::porthelper {

inline constexpr int kSocketDescriptor = 3;
inline constexpr const char kAnyAddress[] = "0.0.0.0";

inline constexpr int kBound = 0;
inline constexpr int kLastErrno = 124;

inline constexpr int kRefusedUsage = 200;         // not "<address> <port>"
inline constexpr int kRefusedAddress = 201;       // an address other than 0.0.0.0
inline constexpr int kRefusedPort = 202;          // a port it may not bind
inline constexpr int kRefusedNoDescriptor = 203;  // nothing open on the descriptor
inline constexpr int kRefusedNotSocket = 204;     // a file, a pipe, ...
inline constexpr int kRefusedNotIpv4 = 205;       // IPv6, a local socket, ...
inline constexpr int kRefusedNotUdp = 206;        // TCP, raw, ping, UDP-Lite
inline constexpr int kRefusedAlreadyBound = 207;  // bound or connected already
inline constexpr int kRefusedSharedPort = 208;    // SO_REUSEADDR or SO_REUSEPORT set
inline constexpr int kRefusedUnreadable = 209;    // the socket's state could not be read

}  // namespace ws::porthelper
