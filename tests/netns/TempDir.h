// A directory of its own for one test: logs, records, captures and the
// agent's files. Removed with everything in it when the test ends.
#pragma once

#include <string>

namespace netns {

class TempDir {
public:
    TempDir();  // Path() is empty if it could not be made
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The whole content of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& content);

}  // namespace netns
