#include "ConfigureChild.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOrdinaryUser = 65534;  // Debian's "nobody"

std::string CopyPath(const std::string& dir) { return dir + "/prefix/bin/tarvelo_bench_latency"; }

std::string Run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return argv[0] + " did not start";
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : argv[0] + " failed";
}

}  // namespace

int ServeConfigures(const typed::Fields& fields) {
    ToolShell shell;
    if (!shell.Started()) return 1;
    char line[16];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        const CommandRun run = shell.Configure(fields);
        std::printf("%lld %zu\n", static_cast<long long>(run.goRealtimeNs), run.boxes.size());
        std::fflush(stdout);
    }
    return 0;
}

std::string ConfigureChild::MakePrefix(const std::string& dir, gid_t group) {
    const std::string copy = CopyPath(dir);
    const std::string helper = dir + "/prefix/bin/" + WINSOCK_BIND_HELPER_FROM_PROGRAM;
    std::error_code error;
    fs::create_directories(fs::path(copy).parent_path(), error);
    fs::create_directories(fs::path(helper).parent_path(), error);
    fs::copy_file("/proc/self/exe", copy, fs::copy_options::overwrite_existing, error);
    if (error) return "cannot copy the bench program: " + error.message();
    fs::copy_file(TARVELO_BIND_HELPER, helper, fs::copy_options::overwrite_existing, error);
    if (error) return "cannot copy the port helper: " + error.message();
    if (::chmod(copy.c_str(), 0755) != 0) return "cannot open the copy to others";
    for (fs::path p = fs::path(copy).parent_path(); p != fs::path(dir).parent_path(); p = p.parent_path())
        ::chmod(p.c_str(), 0755);
    for (fs::path p = fs::path(helper).parent_path(); p != fs::path(dir); p = p.parent_path()) ::chmod(p.c_str(), 0755);
    if (::chown(helper.c_str(), 0, group) != 0 || ::chmod(helper.c_str(), 0750) != 0)
        return "cannot close the helper to its group";
    return Run({"setcap", "cap_net_bind_service=ep", helper});
}

std::string ConfigureChild::Start(const std::string& dir, const typed::Fields& fields, bool member, gid_t group) {
    int requests[2], answers[2];
    if (::pipe2(requests, O_CLOEXEC) != 0 || ::pipe2(answers, O_CLOEXEC) != 0) return "no pipes";
    std::vector<std::string> argv;
    if (member)
        argv = {"setpriv",
                "--reuid=" + std::to_string(kOrdinaryUser),
                "--regid=" + std::to_string(kOrdinaryUser),
                "--groups=" + std::to_string(group),
                "--",
                "env",
                "--"};
    for (const auto& a : {CopyPath(dir), std::string("--configure-child")}) argv.push_back(a);
    for (const auto& text : typed::Texts(fields)) argv.push_back(text);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, requests[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, answers[1], STDOUT_FILENO);
    const int started = ::posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(requests[0]);
    ::close(answers[1]);
    m_requests = requests[1];
    m_answers = answers[0];
    if (started != 0) {
        m_pid = -1;
        return std::string("cannot start the child: ") + std::strerror(started);
    }
    return "";
}

bool ConfigureChild::Configure(std::int64_t* goRealtimeNs, int* boxes) {
    if (::write(m_requests, "go\n", 3) != 3) return false;
    char line[64];
    std::size_t length = 0;
    while (length < sizeof line - 1) {
        const ssize_t n = ::read(m_answers, line + length, 1);
        if (n <= 0) return false;
        if (line[length++] == '\n') break;
    }
    line[length] = '\0';
    long long stamp = 0;
    if (std::sscanf(line, "%lld %d", &stamp, boxes) != 2) return false;
    *goRealtimeNs = stamp;
    return true;
}

ConfigureChild::~ConfigureChild() {
    if (m_requests >= 0) ::close(m_requests);
    if (m_answers >= 0) ::close(m_answers);
    if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
}

}  // namespace bench
