#include "OrdinaryUser.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace install {

namespace fs = std::filesystem;

netns::Argv AsOrdinaryUser(const netns::Argv& argv) {
    // setpriv runs the program it is given while it still holds root's
    // capabilities (file permissions do not stop it); env, run first, runs
    // the program as the ordinary user alone.
    netns::Argv dropped{"setpriv", "--reuid=" + std::to_string(kOrdinaryUser),
                        "--regid=" + std::to_string(kOrdinaryGroup), "--clear-groups", "--", "env", "--"};
    dropped.insert(dropped.end(), argv.begin(), argv.end());
    return dropped;
}

OrdinaryHome::OrdinaryHome() {
    home = dir.File("home");
    runtime = home + "/run";
    fs::create_directories(runtime);
    chmod(dir.Path().c_str(), 0711);
    chmod(runtime.c_str(), 0700);
    for (const auto& path : {home, runtime}) EXPECT_EQ(chown(path.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
}

netns::Environment OrdinaryHome::Environment() const { return {"HOME=" + home, "XDG_RUNTIME_DIR=" + runtime}; }

std::string OpenToEveryone(const std::string& top, const std::string& path) {
    const fs::path root = fs::path(top).lexically_normal();
    for (fs::path p = fs::path(path).lexically_normal();; p = p.parent_path()) {
        // Reading for everyone, and searching for directories; what else the
        // mode holds (a program's x bits) stays.
        struct stat st {};
        if (stat(p.c_str(), &st) != 0) return "cannot read the mode of " + p.string();
        const mode_t everyone = S_IRUSR | S_IRGRP | S_IROTH | (S_ISDIR(st.st_mode) ? S_IXUSR | S_IXGRP | S_IXOTH : 0);
        if (chmod(p.c_str(), (st.st_mode & 07777) | everyone) != 0) return "cannot open " + p.string() + " to everyone";
        if (p == root || p == p.parent_path()) return "";
    }
}

std::string CopyProgram(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::create_directories(fs::path(to).parent_path(), error);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) return "cannot copy " + from + " to " + to + ": " + error.message();
    if (chown(to.c_str(), 0, 0) != 0 || chmod(to.c_str(), 0755) != 0) return "cannot make " + to + " a program";
    return "";
}

std::string CopyWithItsRights(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::create_directories(fs::path(to).parent_path(), error);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) return "cannot copy " + from + " to " + to + ": " + error.message();
    struct stat st {};
    if (stat(from.c_str(), &st) != 0) return "cannot read the owner and mode of " + from;
    // Owner first: a change of owner clears the set-id bits and the
    // capabilities, which come after.
    if (chown(to.c_str(), st.st_uid, st.st_gid) != 0 || chmod(to.c_str(), st.st_mode & 07777) != 0)
        return "cannot give " + to + " the owner and mode of " + from + ": " + std::strerror(errno);
    const char* const kCapabilities = "security.capability";
    const ssize_t size = getxattr(from.c_str(), kCapabilities, nullptr, 0);
    if (size < 0) return errno == ENODATA ? "" : "cannot read the capabilities of " + from + ": " + std::strerror(errno);
    std::vector<char> value(static_cast<size_t>(size));
    if (getxattr(from.c_str(), kCapabilities, value.data(), value.size()) != size ||
        setxattr(to.c_str(), kCapabilities, value.data(), value.size(), 0) != 0)
        return "cannot give " + to + " the capabilities of " + from + ": " + std::strerror(errno);
    return "";
}

bool OthersMayRun(const std::string& path) {
    for (fs::path p = fs::absolute(path);; p = p.parent_path()) {
        struct stat st {};
        if (stat(p.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) return false;
        if (p == p.parent_path()) return true;
    }
}

ProcessCredentials CredentialsOf(pid_t pid) {
    ProcessCredentials c;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Uid:")) c.uid = std::stol(line.substr(4));
        if (line.starts_with("CapEff:")) c.effective = std::stoull(line.substr(7), nullptr, 16);
        if (line.starts_with("CapPrm:")) c.permitted = std::stoull(line.substr(7), nullptr, 16);
    }
    return c;
}

}  // namespace install
