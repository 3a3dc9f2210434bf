#include "InstallSupport.h"

#include <grp.h>

#include "TempDir.h"

#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace install {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::set<std::string> InstallManifest() {
    std::set<std::string> files;
    for (const auto& line : Lines(netns::ReadFile(TARVELO_PACKAGING_DIR "/install-manifest.txt")))
        if (!line.empty()) files.insert(line);
    return files;
}

std::set<std::string> PackageManifest() {
    const auto facts = PackageFacts();
    std::set<std::string> files;
    for (const auto& file : InstallManifest()) files.insert(facts.at("prefix") + "/" + file);
    files.insert(facts.at("doc_dir") + "/copyright");
    files.insert(facts.at("doc_dir") + "/changelog.Debian.gz");
    return files;
}

std::map<std::string, std::string> PackageFacts() {
    std::map<std::string, std::string> facts;
    for (const auto& line : Lines(netns::ReadFile(TARVELO_PACKAGING_DIR "/package-facts.txt"))) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return facts;
}

namespace {

// The one file of the package (not its debug symbols' package) whose name
// ends in `extension` that the package-building test left.
std::string BuiltFile(const std::string& extension, std::string& error) {
    const std::string prefix = PackageFacts()["name"] + "_";
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(TARVELO_PACKAGE_OUTPUT_DIR, ec)) {
        const auto name = entry.path().filename().string();
        if (name.starts_with(prefix) && entry.path().extension() == extension) found.push_back(entry.path().string());
    }
    if (found.size() == 1) return found.front();
    error = std::to_string(found.size()) + " " + prefix + "*" + extension + " files in " TARVELO_PACKAGE_OUTPUT_DIR
                                                              " (the test install.package builds them; ctest runs it first)";
    return "";
}

}  // namespace

std::string BuiltPackage(std::string& error) { return BuiltFile(".deb", error); }

std::string BuiltSourcePackage(std::string& error) { return BuiltFile(".dsc", error); }

std::string BuildDir() { return TARVELO_BUILD_DIR; }

bool HaveProgram(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

std::string Explain(const netns::Argv& argv, const netns::RunResult& result) {
    return netns::Describe(argv) + " exited with " + std::to_string(result.exitCode) + ":\n" + result.Both();
}

std::set<std::string> FilesUnder(const std::string& root) {
    std::set<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec)) {
        if (!it->is_directory(ec) || it->is_symlink(ec)) files.insert(fs::relative(it->path(), root, ec).string());
    }
    return files;
}

void MarkInstalled() { netns::WriteFile(TARVELO_INSTALLED_MARK, "installed by a test\n"); }

void ClearInstalledMark() {
    std::error_code ec;
    fs::remove(TARVELO_INSTALLED_MARK, ec);
}

std::string HelperHint(const std::string& hint, unsigned gid) {
    const group* entry = ::getgrgid(gid_t(gid));
    const std::string name = entry != nullptr ? entry->gr_name : std::to_string(gid);
    std::string line = hint;
    const auto at = line.find("{group}");
    if (at != std::string::npos) line.replace(at, 7, name);
    return line;
}

}  // namespace install
