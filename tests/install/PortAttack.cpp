// What a hostile member of the helper's group does with the sockets layer to
// share port 67 with a DHCP server, run as that user inside the private
// network by the installed-package tests (InstalledPackageTest.cpp):
//
//   install_port_attack <device>
//
// It opens a socket, takes a copy of its descriptor bound to <device>, binds
// port 67 through the layer (the port helper) while a thread keeps setting
// SO_REUSEADDR and SO_REUSEPORT on both descriptors, sets them once more
// afterwards with the device binding, tries the system's own bind of the
// copy and a raw socket, and then holds everything until it is killed,
// sending the tool's reply through the helper twice a second so that the
// helper is never idle.
// Writes one line per step:
//   bind <0 or the Windows Sockets error>
//   getsockname-port <port>
//   copy-port <the copy's own port>
//   copy-bind <errno of the copy's bind to port 67>
//   raw <errno of opening a raw socket>
//   holding
#include "GoldenPackets.h"
#include "PlainSockets.h"

#include <winsock/Winsock.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace {

constexpr u_short kServerPort = 67;
constexpr u_short kClientPort = 68;
constexpr auto kSendEvery = std::chrono::milliseconds(500);

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <device>\n", argc > 0 ? argv[0] : "install_port_attack");
        return 2;
    }
    WSADATA data;
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0) return 1;
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
    const int copy = plain::CopyBoundToDevice(int(s), argv[1]);

    std::atomic<bool> flipping{true};
    std::thread flipper([&] {
        while (flipping)
            for (const int fd : {int(s), copy}) plain::ShareAddressAndPort(fd);
    });
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(kServerPort);
    local.sin_addr.s_addr = INADDR_ANY;
    const int bound = bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 ? 0 : WSAGetLastError();
    flipping = false;
    flipper.join();
    std::printf("bind %d\n", bound);

    for (const int fd : {int(s), copy}) plain::ShareAddressAndPort(fd);
    sockaddr_in name{};
    int length = sizeof name;
    const int port = getsockname(s, reinterpret_cast<sockaddr*>(&name), &length) == 0 ? ntohs(name.sin_port) : -1;
    std::printf("getsockname-port %d\n", port);
    std::printf("copy-port %d\n", plain::LocalPortOf(copy));
    std::printf("copy-bind %d\n", plain::BindDirectly(copy, kServerPort));
    std::printf("raw %d\n", plain::RawSocketError());
    std::printf("holding\n");
    std::fflush(stdout);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kClientPort);
    to.sin_addr.s_addr = INADDR_BROADCAST;
    for (;;) {
        sendto(s, reinterpret_cast<const char*>(golden::kBootpReply.data()), int(golden::kBootpReply.size()), 0,
               reinterpret_cast<const sockaddr*>(&to), sizeof to);
        std::this_thread::sleep_for(kSendEvery);
    }
}
