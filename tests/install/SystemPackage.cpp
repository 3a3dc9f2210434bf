#include "SystemPackage.h"

#include "ChildProcess.h"
#include "InstallSupport.h"
#include "Waiting.h"

namespace install {

namespace {

using namespace std::chrono_literals;

// Runs dpkg, waiting while another package tool holds its lock.
netns::RunResult Dpkg(const netns::Argv& args) {
    netns::Argv argv{"dpkg"};
    argv.insert(argv.end(), args.begin(), args.end());
    netns::RunResult result;
    netns::WaitUntil(
        [&] {
            result = netns::RunProgram(argv, {"DEBIAN_FRONTEND=noninteractive"}, std::chrono::minutes(4));
            const auto said = result.Both();
            const bool locked =
                said.find("frontend lock") != std::string::npos || said.find("database is locked") != std::string::npos;
            return !locked;
        },
        std::chrono::minutes(2), 1s);
    return result;
}

std::string Outcome(const netns::Argv& args, const netns::RunResult& result) {
    if (result.exitCode == 0) return "";
    netns::Argv argv{"dpkg"};
    argv.insert(argv.end(), args.begin(), args.end());
    return Explain(argv, result);
}

}  // namespace

std::string PackageStatus(const std::string& name) {
    const auto result = netns::RunProgram({"dpkg-query", "--show", "--showformat=${db:Status-Status}", name});
    if (result.exitCode != 0) return "not-installed";  // dpkg knows no such package
    return result.output;
}

std::string InstallPackageFile(const std::string& debPath) {
    const netns::Argv args{"--install", debPath};
    return Outcome(args, Dpkg(args));
}

std::string RemovePackage(const std::string& name) {
    const netns::Argv args{"--remove", name};
    return Outcome(args, Dpkg(args));
}

std::string PurgePackage(const std::string& name) {
    const netns::Argv args{"--purge", name};
    return Outcome(args, Dpkg(args));
}

std::vector<std::string> PackageFiles(const std::string& name) {
    std::vector<std::string> files;
    for (const auto& line : Lines(netns::RunProgram({"dpkg-query", "--listfiles", name}).output))
        if (line.starts_with("/")) files.push_back(line);
    return files;
}

}  // namespace install
