// The POSIX side of the layer: the few system socket operations the Windows
// Sockets calls stand on, in plain types, so that no POSIX name meets a
// Windows Sockets name of the same spelling. Every operation returns 0 or the
// errno of the failure.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ws::posix {

enum class SocketKind { Datagram, Stream };

// An IPv4 address and port exactly as they travel: network byte order bytes.
struct Endpoint {
    std::uint8_t port[2] = {};
    std::uint8_t address[4] = {};
};

enum class Option { Broadcast, ReceiveBuffer };

struct MessageFlags {
    bool outOfBand = false;
    bool peek = false;
    bool dontRoute = false;
};

// The system's send and receive flags for `flags`.
int SystemFlags(MessageFlags flags);

// A new IPv4 socket, close-on-exec.
int OpenSocket(SocketKind kind, int protocol, int* fd);
int CloseSocket(int fd);
int SetIntOption(int fd, Option option, int value);
int SetNonBlocking(int fd, bool nonBlocking);
int PendingBytes(int fd, int* bytes);
int Bind(int fd, const Endpoint& local);
int LocalEndpoint(int fd, Endpoint* local);
// Never raises SIGPIPE.
int SendTo(int fd, const void* data, std::size_t length, MessageFlags flags, const Endpoint* to, std::size_t* sent);
// `fullLength` is the whole datagram's length, also when it did not fit
// (datagram sockets); `hasFrom` says whether the sender's address was known.
int ReceiveFrom(int fd, void* buffer, std::size_t length, MessageFlags flags, bool datagram, std::size_t* fullLength,
                Endpoint* from, bool* hasFrom);

// How many descriptors the process may hold open.
long MaxDescriptors();

}  // namespace ws::posix
