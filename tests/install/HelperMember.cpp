// What a member of the helper's group can do with the helper without the
// program: start it with a socket pair of their own and ask it to send each
// datagram of the shared table (ReplyCases.h), to 255.255.255.255 port 68.
// Run as that member inside the private network by HelperConfigureTest.cpp:
//
//   install_helper_member <helper>
//
// Writes "bind <errno>", then one line per row, "row <name> <errno>" (0: the
// helper says it sent it), then "done".
#include "ReplyCases.h"

#include "helperclient/PortHelperProtocol.h"
#include "net/BootpReply.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace ph = ws::porthelper;

int Answer(int channel) {
    ph::Answer answer{-1, 0};
    if (::recv(channel, &answer, sizeof answer, 0) != ssize_t(sizeof answer)) return -1;
    return answer.error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <helper>\n", argc > 0 ? argv[0] : "install_helper_member");
        return 2;
    }
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], ph::kChannelDescriptor);
    const std::string port = std::to_string(bootp::kServerPortNumber);
    char* const args[] = {argv[1], const_cast<char*>(port.c_str()), nullptr};
    char* const environment[] = {nullptr};
    pid_t helper = -1;
    const int spawned = ::posix_spawn(&helper, argv[1], &actions, nullptr, args, environment);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return 1;
    ::close(pair[1]);
    std::printf("bind %d\n", Answer(pair[0]));

    for (const replycases::Case& row : replycases::Cases()) {
        ph::SendRequest request{};
        std::memset(request.address, 0xFF, sizeof request.address);
        const std::uint16_t to = htons(bootp::kClientPortNumber);
        std::memcpy(request.port, &to, sizeof request.port);
        std::vector<unsigned char> message(sizeof request + row.bytes.size());
        std::memcpy(message.data(), &request, sizeof request);
        std::copy(row.bytes.begin(), row.bytes.end(), message.begin() + long(sizeof request));
        const bool written = ::send(pair[0], message.data(), message.size(), MSG_NOSIGNAL) == ssize_t(message.size());
        std::printf("row %s %d\n", row.name.c_str(), written ? Answer(pair[0]) : -1);
    }
    ::close(pair[0]);
    int status = 0;
    ::waitpid(helper, &status, 0);
    std::printf("done\n");
    return 0;
}
