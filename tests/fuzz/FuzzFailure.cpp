#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Fail(std::string_view what, const std::uint8_t* data, std::size_t size) {
    std::fprintf(stderr, "fuzz check failed: %.*s\ninput (%zu bytes):", int(what.size()), what.data(), size);
    for (std::size_t i = 0; i < size; ++i) std::fprintf(stderr, " %02x", data[i]);
    std::fprintf(stderr, "\n");
    std::abort();
}

void Skip(std::string_view why) {
    std::fprintf(stderr, "skipped: %.*s\n", int(why.size()), why.data());
    std::exit(kSkipStatus);
}

}  // namespace fuzz
