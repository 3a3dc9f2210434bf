// The names under which the user is told the last socket error: 24 Windows
// Sockets codes, looked up by exact code, and one text for any other value.
#pragma once

#include <array>

namespace net {

struct SocketErrorName {
    int code;
    const char* text;
};

extern const std::array<SocketErrorName, 24> kSocketErrorNames;
inline constexpr const char kUnrecognizedError[] = "Unrecognized Error";

// The text for this code: its name from the table, or "Unrecognized Error".
const char* SocketErrorText(int code);

}  // namespace net
