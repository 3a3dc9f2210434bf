// A fake port helper in the fake helper's prefix (see CMakeLists.txt): it
// writes down what it was given, one item a line, to WINSOCK_FAKE_HELPER_RECORD,
// and answers as the helper does when the port is held (EADDRINUSE).
//   arg <each argument after the program's name>
//   environment <number of entries>
//   fd <each open descriptor>
//   socket-pair-on-3 <yes|no>   (a local sequenced-packet socket)
#include "helperclient/PortHelperProtocol.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
    DIR* fds = ::opendir("/proc/self/fd");
    if (fds == nullptr) return 1;
    std::FILE* record = std::fopen(WINSOCK_FAKE_HELPER_RECORD, "w");
    if (record == nullptr) return 1;
    for (int i = 1; i < argc; ++i) std::fprintf(record, "arg %s\n", argv[i]);
    int entries = 0;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) ++entries;
    std::fprintf(record, "environment %d\n", entries);
    // Leaves out the descriptors that the listing and the record hold.
    const int own[] = {::dirfd(fds), ::fileno(record)};
    while (const dirent* entry = ::readdir(fds)) {
        if (entry->d_name[0] == '.') continue;
        const int fd = std::atoi(entry->d_name);
        if (fd != own[0] && fd != own[1]) std::fprintf(record, "fd %d\n", fd);
    }
    ::closedir(fds);
    int domain = 0, type = 0;
    socklen_t length = sizeof domain;
    const bool pair = ::getsockopt(3, SOL_SOCKET, SO_DOMAIN, &domain, &length) == 0 && domain == AF_UNIX &&
                      ::getsockopt(3, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_SEQPACKET;
    std::fprintf(record, "socket-pair-on-3 %s\n", pair ? "yes" : "no");
    std::fclose(record);
    const ws::porthelper::Answer held{EADDRINUSE, 0};
    return ::send(3, &held, sizeof held, MSG_NOSIGNAL) == ssize_t(sizeof held) ? 0 : 1;
}
