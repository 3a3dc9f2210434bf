#include "UserAtKeyboard.h"

#include "ChildProcess.h"
#include "InstallSupport.h"
#include "Waiting.h"

#include <algorithm>

namespace install {

std::string UserAtKeyboard::Xdotool(const std::vector<std::string>& args, std::string* output) const {
    netns::Argv argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto result = netns::RunProgram(argv, {"DISPLAY=" + m_display});
    if (output) *output = result.output;
    // search exits with 1 when it finds nothing: not a failure of xdotool.
    if (result.exitCode == 0 || (args.front() == "search" && result.exitCode == 1)) return "";
    return Explain(argv, result);
}

std::vector<ShownWindow> UserAtKeyboard::Shown() const {
    std::vector<ShownWindow> windows;
    std::string ids;
    // By class: every window of a program has one, popup menus have no name.
    if (!Xdotool({"search", "--onlyvisible", "--class", "."}, &ids).empty()) return windows;
    for (const auto& id : Lines(ids)) {
        std::string title;
        if (!Xdotool({"getwindowname", id}, &title).empty()) continue;  // gone meanwhile
        if (!title.empty() && title.back() == '\n') title.pop_back();
        windows.push_back({id, title});
    }
    return windows;
}

std::string UserAtKeyboard::Describe() const {
    std::string text;
    for (const auto& w : Shown()) text += (text.empty() ? "" : ", ") + w.title + " (" + w.id + ")";
    return text.empty() ? "no window" : text;
}

std::string UserAtKeyboard::WaitForWindow(const std::string& title, std::chrono::milliseconds limit,
                                          const std::vector<std::string>& except) const {
    std::string found;
    netns::WaitUntil(
        [&] {
            for (const auto& w : Shown())
                if (w.title == title && std::find(except.begin(), except.end(), w.id) == except.end()) {
                    found = w.id;
                    return true;
                }
            return false;
        },
        limit, std::chrono::milliseconds(100));
    return found;
}

bool UserAtKeyboard::WaitForNewWindow(const std::vector<std::string>& known, std::chrono::milliseconds limit) const {
    return netns::WaitUntil(
        [&] {
            for (const auto& w : Shown())
                if (std::find(known.begin(), known.end(), w.id) == known.end()) return true;
            return false;
        },
        limit, std::chrono::milliseconds(100));
}

std::string UserAtKeyboard::Focus(const std::string& id) const { return Xdotool({"windowfocus", "--sync", id}); }

std::string UserAtKeyboard::Keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> args{"key", "--clearmodifiers"};
    args.insert(args.end(), keys.begin(), keys.end());
    return Xdotool(args);
}

std::string UserAtKeyboard::Type(const std::string& text) const { return Xdotool({"type", "--delay", "20", text}); }

}  // namespace install
