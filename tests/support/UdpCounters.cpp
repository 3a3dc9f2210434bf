#include "UdpCounters.h"

#include <fstream>
#include <sstream>
#include <string>

namespace netns {

namespace {

constexpr const char* kCountersPath = "/proc/net/snmp";

// The counter of that name in the "Udp:" lines: a line of names, then a line
// of values in the same order.
long UdpCounter(const std::string& wanted) {
    std::ifstream file(kCountersPath);
    std::string names;
    std::string values;
    while (std::getline(file, names)) {
        if (names.rfind("Udp:", 0) != 0) continue;
        if (!std::getline(file, values)) break;
        std::istringstream nameWords(names);
        std::istringstream valueWords(values);
        std::string name;
        std::string value;
        while (nameWords >> name && valueWords >> value) {
            if (name == wanted) return std::stol(value);
        }
    }
    return -1;
}

}  // namespace

long UdpReceiveBufferErrors() { return UdpCounter("RcvbufErrors"); }

}  // namespace netns
