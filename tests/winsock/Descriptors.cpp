#include "Descriptors.h"

#include <dirent.h>
#include <fcntl.h>

namespace descriptors {

int OpenCount() {
    DIR* directory = ::opendir("/proc/self/fd");
    if (directory == nullptr) return -1;
    int count = 0;
    while (const dirent* entry = ::readdir(directory)) {
        if (entry->d_name[0] != '.') ++count;
    }
    ::closedir(directory);
    return count - 1;  // the directory's own descriptor
}

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) >= 0; }

bool IsCloseOnExec(int fd) {
    const int flags = ::fcntl(fd, F_GETFD);
    return flags >= 0 && (flags & FD_CLOEXEC) != 0;
}

}  // namespace descriptors
