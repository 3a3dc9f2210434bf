// The C library's own dotted-address conversion, the oracle of the dotted
// fuzz target. Kept in a file of its own: the system's socket header and
// the sockets layer's names cannot meet in one file.
#pragma once

#include <cstdint>
#include <optional>

namespace fuzz {

// glibc's inet_aton: the address in network byte order, or none when it
// refuses the text.
std::optional<std::uint32_t> GlibcInetAton(const char* text);

}  // namespace fuzz
