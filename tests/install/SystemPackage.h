// The Debian package on this machine, through dpkg (root only): installing
// the built .deb, its state, its files, removing and purging it. dpkg's lock
// may be held for a while by another package tool; each call waits for it.
#pragma once

#include <string>
#include <vector>

namespace install {

// dpkg's word for the package's state ("installed", "config-files",
// "not-installed", ...).
std::string PackageStatus(const std::string& name);

// Each returns "" on success, else the command and what it said.
std::string InstallPackageFile(const std::string& debPath);
std::string RemovePackage(const std::string& name);  // dpkg -r: keeps configuration
std::string PurgePackage(const std::string& name);   // dpkg -P: forgets it wholly

// The paths dpkg lists as the package's (directories included).
std::vector<std::string> PackageFiles(const std::string& name);

}  // namespace install
