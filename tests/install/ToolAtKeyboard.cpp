#include "ToolAtKeyboard.h"

#include <chrono>

namespace install {

using namespace std::chrono_literals;

std::string ConfigureAtKeyboard(const UserAtKeyboard& user, const std::string& main, const typed::Fields& fields) {
    if (auto error = user.Focus(main); !error.empty()) return error;
    if (auto error = user.Keys({"alt+a"}); !error.empty()) return error;
    if (!user.WaitForNewWindow({main}, 10s)) return "the Admin menu did not open";
    if (auto error = user.Keys({"c"}); !error.empty()) return error;
    const auto dialog = user.WaitForWindow("BootP Parameters", 10s);
    if (dialog.empty()) return "no parameters dialog; shown: " + user.Describe();
    if (auto error = user.Focus(dialog); !error.empty()) return error;
    bool first = true;
    for (const std::string& text : typed::Texts(fields)) {
        if (!first)
            if (auto error = user.Keys({"Tab"}); !error.empty()) return error;
        first = false;
        if (auto error = user.Type(text); !error.empty()) return error;
    }
    return user.Keys({"Return"});
}

std::string ExitAtKeyboard(const UserAtKeyboard& user, const std::string& main) {
    if (!user.Focus(main).empty() || !user.Keys({"alt+a"}).empty() || !user.WaitForNewWindow({main}, 10s) ||
        !user.Keys({"x"}).empty())
        return "could not choose Admin > Exit; shown: " + user.Describe();
    return "";
}

}  // namespace install
