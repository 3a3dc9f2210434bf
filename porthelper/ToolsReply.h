// What the port helper sends: the tool's own BOOTP reply and nothing else,
// as the parameters dialog can make the tool send it. The reply is the one
// net/BootpReply.h's WriteReply writes for the values it carries, byte for
// byte (its size, operation, hardware type and length, transaction id,
// seconds, magic cookie, options 1 and 3 then End, the rest zeros), with a
// hardware address that begins with one of the maker prefixes the program is
// built with (UNIT_MAKER_PREFIXES): so the check and the writer cannot drift
// apart.
#pragma once

#include <stddef.h>

namespace porthelper {

// True when the `length` bytes at `datagram` are such a reply.
bool IsToolsReply(const unsigned char* datagram, size_t length);

}  // namespace porthelper
