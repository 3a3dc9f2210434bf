#include "GlibcDotted.h"

#include <arpa/inet.h>

namespace fuzz {

std::optional<std::uint32_t> GlibcInetAton(const char* text) {
    in_addr address{};
    if (::inet_aton(text, &address) == 0) return std::nullopt;
    return address.s_addr;
}

}  // namespace fuzz
