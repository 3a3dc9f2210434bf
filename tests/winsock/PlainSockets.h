// The system's own sockets beside the layer's, for the tests of the layer
// sending through the port helper: a server that shares its port as a DHCP
// server does, a unit's client port, and what a hostile user does to the
// descriptors the program holds. Plain types, so that no POSIX socket name
// meets a Windows Sockets one.
#pragma once

namespace plain {

// A socket with SO_REUSEADDR and SO_REUSEPORT set, bound to 0.0.0.0:port as
// a DHCP server binds its port: 0 and the socket in *fd, or the errno.
int BindSharing(int port, int* fd);
// The errno of such a bind (0 when bound; the socket is closed again).
int SharingServerBind(int port);

// A process that keeps the privileges the caller had when it made it and
// binds as SharingServerBind binds, when asked: the server beside a program
// that gave its privilege up.
class SharingServer {
public:
    SharingServer();
    ~SharingServer();
    SharingServer(const SharingServer&) = delete;
    SharingServer& operator=(const SharingServer&) = delete;
    // SharingServerBind(port) in that process; -1 when it could not be asked.
    int Bind(int port);
    // The same bind, keeping the port until Release; the errno.
    int Hold(int port);
    void Release();
    int Pid() const { return pid_; }

private:
    int requests_ = -1;
    int answers_ = -1;
    int pid_ = -1;
};

// The children of the calling process, ended ones not yet waited for among
// them, but `except`.
int ChildrenBut(int except);

// How many sockets of the machine's network hold UDP port `port`, as
// /proc/net/udp lists them; -1 if unknown.
int UdpSocketsOnPort(int port);

// A socket listening on 0.0.0.0:port.
class Listener {
public:
    explicit Listener(int port);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    // The source port of the next datagram, or -1 when none came within a
    // limit only a fault reaches.
    int NextFromPort();

private:
    int fd_;
};

// The socket domain of a descriptor (AF_INET, AF_UNIX, ...); -1 if unknown.
int DomainOf(int fd);
// Both sharing options set on the descriptor.
void ShareAddressAndPort(int fd);
// A copy of the descriptor, bound to the device `name`; -1 if it fails.
int CopyBoundToDevice(int fd, const char* name);
// The errno of the system's own bind of `fd` to 0.0.0.0:port (0 when bound).
int BindDirectly(int fd, int port);
// The errno of opening a raw UDP socket (0 when one opened; it is closed again).
int RawSocketError();
// The local port of a system socket; -1 if unknown.
int LocalPortOf(int fd);
void Close(int fd);

}  // namespace plain
