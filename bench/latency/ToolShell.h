// The tool's shell started in the headless window system, driven as a user
// drives it: Admin > Configure with four typed fields and Go, Admin > Verify.
// Message boxes are recorded and answered OK at once.
#pragma once

#include "TypedFields.h"

#include <framework/Types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct CommandRun {
    std::int64_t goRealtimeNs = 0;   // Configure: just before Go was pressed
    double totalMs = 0;              // from the command's start to its end
    std::vector<std::string> boxes;  // the texts of the boxes it showed
};

class ToolShell {
public:
    ToolShell();   // theApp's InitInstance: the main frame, in memory
    ~ToolShell();  // the frame destroyed, the framework's test state reset
    ToolShell(const ToolShell&) = delete;
    ToolShell& operator=(const ToolShell&) = delete;

    bool Started() const { return m_window != nullptr; }
    CommandRun Configure(const typed::Fields& fields);
    CommandRun Verify();

private:
    HWND m_window = nullptr;  // the main frame's window
    std::vector<std::string> m_boxes;
};

}  // namespace bench
