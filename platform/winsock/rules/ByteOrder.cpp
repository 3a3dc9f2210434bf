// Host and network byte order. No system header: shared with every build.
#include <winsock/Winsock.h>

#include <bit>

namespace ws::inline api {

namespace {

constexpr u_short Swap16(u_short v) { return u_short((v >> 8) | (v << 8)); }

constexpr u_long Swap32(u_long v) {
    return ((v & 0x000000FFu) << 24) | ((v & 0x0000FF00u) << 8) | ((v & 0x00FF0000u) >> 8) | ((v & 0xFF000000u) >> 24);
}

constexpr bool kNetworkOrderIsHostOrder = std::endian::native == std::endian::big;

}  // namespace

u_short htons(u_short v) { return kNetworkOrderIsHostOrder ? v : Swap16(v); }
u_short ntohs(u_short v) { return kNetworkOrderIsHostOrder ? v : Swap16(v); }
u_long htonl(u_long v) { return kNetworkOrderIsHostOrder ? v : Swap32(v); }
u_long ntohl(u_long v) { return kNetworkOrderIsHostOrder ? v : Swap32(v); }

}  // namespace ws::inline api
