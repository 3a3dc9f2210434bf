// What the root tests need to run a program as an ordinary user: Debian's
// "nobody", the argument vector that drops to it (setpriv, no groups, no
// capability kept), a home of its own, files and directories it may run and
// read, and a process's user and capabilities as /proc shows them.
#pragma once

#include "ChildProcess.h"
#include "TempDir.h"

#include <string>

#include <sys/types.h>

namespace install {

inline constexpr uid_t kOrdinaryUser = 65534;
inline constexpr gid_t kOrdinaryGroup = 65534;
inline constexpr int kCapNetBindService = 10;  // its bit in the capability sets

// `argv` run as the ordinary user, with nothing of root's but the environment.
netns::Argv AsOrdinaryUser(const netns::Argv& argv);

// A home of the ordinary user's own, for what the toolkit keeps there.
struct OrdinaryHome {
    netns::TempDir dir;
    std::string home;
    std::string runtime;

    OrdinaryHome();
    netns::Environment Environment() const;
};

// Makes `path` and every directory above it that lies below `top` readable
// and searchable by everyone; "" or what failed.
std::string OpenToEveryone(const std::string& top, const std::string& path);

// Copies `from` to `to` (making its directory) as a program everyone may
// run: mode 0755, owned by root. "" or what failed.
std::string CopyProgram(const std::string& from, const std::string& to);

// Copies `from` to `to` (making its directory) with the same owner, group,
// mode and file capabilities: a stand-alone copy of an installed program
// that may sit on another file system than the original. "" or what failed.
std::string CopyWithItsRights(const std::string& from, const std::string& to);

// True when every directory on the way to `path`, and the file itself, let
// other users through (o+x), so the ordinary user can run it.
bool OthersMayRun(const std::string& path);

struct ProcessCredentials {
    long uid = -1;
    unsigned long long effective = 0;
    unsigned long long permitted = 0;
};
ProcessCredentials CredentialsOf(pid_t pid);

}  // namespace install
