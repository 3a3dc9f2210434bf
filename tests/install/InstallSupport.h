// What the install and package tests share: where the build keeps the
// install manifest, the package facts and the built package, and small
// helpers to read them. Programs are run with the network harness's Run
// (an argument vector, no shell).
#pragma once

#include "ChildProcess.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace install {

// Every file an install puts under its prefix, relative paths (packaging/).
std::set<std::string> InstallManifest();

// Every file the Debian package installs, absolute paths: the install tree
// under the package's prefix, and Debian's two documents from debian/ (the
// copyright file and the changelog).
std::set<std::string> PackageManifest();

// name, version, prefix, program, helper, group, section, doc_dir, source_dir
// of the Debian package and its sources (packaging/).
std::map<std::string, std::string> PackageFacts();

// The one .deb of the package, and the one .dsc of its source package, that
// the package-building test (dpkg-buildpackage) left; "" with the reason in
// error when there is none or more than one.
std::string BuiltPackage(std::string& error);
std::string BuiltSourcePackage(std::string& error);

// The build tree that `cmake --install` installs from.
std::string BuildDir();

// True when `program` is found on PATH.
bool HaveProgram(const std::string& program);

// The lines of a text, without their newlines; no empty last line.
std::vector<std::string> Lines(const std::string& text);

// What a failed command said, for failure messages.
std::string Explain(const netns::Argv& argv, const netns::RunResult& result);

// The regular files (and symbolic links) under root, relative to it.
std::set<std::string> FilesUnder(const std::string& root);

// Marks that a test has installed the package on this machine, so that the
// clean-up test purges it should the test die before it does.
void MarkInstalled();
void ClearInstalledMark();

// The line the program writes when its user may not run the port helper
// (TARVELO_HELPER_HINT, "{group}" in it), for a helper file of group `gid`:
// the group's name, or its number where it has none.
std::string HelperHint(const std::string& hint, unsigned gid);

}  // namespace install
