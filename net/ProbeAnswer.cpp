#include "net/ProbeExchange.h"

#include <cstring>

namespace snmp {

bool IsAnswerFromUnit(int received, const ws::sockaddr& from, ws::u_long unitAddress) {
    if (received <= 0) return false;
    ws::sockaddr_in sender;
    static_assert(sizeof sender == sizeof from);
    std::memcpy(&sender, &from, sizeof sender);
    return sender.sin_family == ws::AF_INET && sender.sin_port == ws::htons(kAgentPort) &&
           sender.sin_addr.s_addr == unitAddress;
}

}  // namespace snmp
