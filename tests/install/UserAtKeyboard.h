// The user's hands on a virtual display, through xdotool: which windows are
// showing, focusing one, pressing keys and typing text. Windows are told
// apart by their exact title.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace install {

struct ShownWindow {
    std::string id;  // the X window id, in decimal
    std::string title;
};

class UserAtKeyboard {
public:
    explicit UserAtKeyboard(std::string display) : m_display(std::move(display)) {}

    std::vector<ShownWindow> Shown() const;  // the visible windows (popup menus too)
    std::string Describe() const;            // "Tarvelo (123), tarvelo (456)" for messages

    // The id of a visible window titled exactly `title` and not in `except`;
    // "" if none shows up within `limit`.
    std::string WaitForWindow(const std::string& title, std::chrono::milliseconds limit,
                              const std::vector<std::string>& except = {}) const;
    // Waits until some visible window other than those in `known` shows up.
    bool WaitForNewWindow(const std::vector<std::string>& known, std::chrono::milliseconds limit) const;

    // Each returns "" on success, else what xdotool said.
    std::string Focus(const std::string& id) const;
    std::string Keys(const std::vector<std::string>& keys) const;  // "alt+a", "Tab", "Return"
    std::string Type(const std::string& text) const;

private:
    std::string Xdotool(const std::vector<std::string>& args, std::string* output = nullptr) const;
    std::string m_display;
};

}  // namespace install
