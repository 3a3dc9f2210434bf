#include "helperclient/HelperStart.h"

#include "helperclient/HelperChannel.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>

#include <grp.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ws::posix {

namespace {

namespace ph = porthelper;

// What the program says on standard error when it may not run the helper:
// the text before and after the name of the group the helper's file
// belongs to.
constexpr const char kHintBeforeGroup[] = WINSOCK_BIND_HELPER_HINT_BEFORE_GROUP;
constexpr const char kHintAfterGroup[] = WINSOCK_BIND_HELPER_HINT_AFTER_GROUP;

std::string FindHelper() {
    char program[4096];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return {};
    std::string path(program, std::size_t(length));
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    path.resize(slash + 1);
    return path + WINSOCK_BIND_HELPER_FROM_PROGRAM;
}

// The name of the group `file` belongs to; its number where it has none.
std::string GroupOf(const char* file) {
    struct stat status;
    if (::stat(file, &status) != 0) return "?";
    group entry;
    group* found = nullptr;
    char buffer[4096];
    if (::getgrgid_r(status.st_gid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
        return found->gr_name;
    return std::to_string(status.st_gid);
}

void Say(const std::string& text) {
    if (::write(STDERR_FILENO, text.data(), text.size()) < 0) {
        // Standard error is closed: nothing more can be said.
    }
}

// Starts the helper with `channel` on its descriptor 3; 0 and its pid, or the
// error of the start (EACCES: this user may not run it).
int Spawn(const char* helper, int channel, int port, pid_t* pid) {
    const std::string portText = std::to_string(port);
    char* const argv[] = {const_cast<char*>(helper), const_cast<char*>(portText.c_str()), nullptr};
    char* const noEnvironment[] = {nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return ENOMEM;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return ENOMEM;
    }
    // The channel on descriptor 3 (close-on-exec cleared, also when it is 3
    // already), every descriptor above it closed whatever its flags.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    int error = posix_spawn_file_actions_adddup2(&actions, channel, ph::kChannelDescriptor);
    if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&actions, ph::kChannelDescriptor + 1);
    if (error == 0) error = posix_spawnattr_setsigmask(&attributes, &none);
    if (error == 0) error = posix_spawnattr_setsigdefault(&attributes, &all);
    if (error == 0) error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (error == 0) error = ::posix_spawn(pid, helper, &actions, &attributes, argv, noEnvironment);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

void Await(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

const char* HelperPath() {
    static std::once_flag once;
    static std::string path;
    std::call_once(once, [] { path = FindHelper(); });
    return path.c_str();
}

int StartHelper(int port, int unavailable, int* channel, int* pid) {
    const char* helper = HelperPath();
    if (helper[0] == '\0') return unavailable;

    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return errno;
    pid_t started = -1;
    const int spawned = Spawn(helper, pair[1], port, &started);
    ::close(pair[1]);
    if (spawned != 0) {
        ::close(pair[0]);
        if (spawned == EACCES) Say(kHintBeforeGroup + GroupOf(helper) + kHintAfterGroup + "\n");
        return unavailable;  // missing, or not this user's to run
    }

    ph::Answer answer{};
    const int error = ReadAnswer(pair[0], &answer) ? answer.error : unavailable;
    if (error != 0) {
        ::close(pair[0]);
        Await(started);  // it ends after a failed bind, and as its end of the pair is closed
        return error;
    }
    *channel = pair[0];
    *pid = started;
    return 0;
}

}  // namespace ws::posix
