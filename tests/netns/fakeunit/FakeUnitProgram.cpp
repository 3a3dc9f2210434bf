// A fake network unit, run inside the unit's namespace.
//
//   netns_fake_unit listen <interface> <record-file>
//     Listens on UDP port 68 and records every datagram that arrives. A BOOTP
//     reply addressed to the interface's own hardware address configures the
//     interface as a unit would: the offered address with the mask of option
//     1, and a default route through the router of option 3.
//
//   netns_fake_unit send <from-address> <from-port> <to-address> <to-port> <go-file> <length> <record-file>
//     Once the file go-file exists ("-": at once), sends one datagram of
//     `length` bytes from the given address and port: some other sender, as
//     far as the receiver can tell.
//
// Every event is one line of the record file (read by ../FakeUnit.cpp):
//   listening port=68
//   datagram from=10.77.0.1:67 to=255.255.255.255 length=300 bytes=0201...
//   configured address=10.77.0.20/24 router=10.77.0.1
//   ignored reason=...
//   sent from=10.77.0.3:161 to=10.77.0.1:10001 length=1
#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint16_t kClientPort = 68;
constexpr int kBootReply = 2;
constexpr std::size_t kChaddrOffset = 28;
constexpr std::size_t kYiaddrOffset = 16;
constexpr std::size_t kVendorOffset = 236;
constexpr unsigned char kMagicCookie[4] = {0x63, 0x82, 0x53, 0x63};
constexpr unsigned char kOptionPad = 0;
constexpr unsigned char kOptionSubnetMask = 1;
constexpr unsigned char kOptionRouter = 3;
constexpr unsigned char kOptionEnd = 255;

int g_record = -1;

void Record(const std::string& line) {
    const std::string text = line + "\n";
    if (write(g_record, text.data(), text.size()) < 0) std::perror("record");
}

std::string AddressText(in_addr address) {
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

std::string Hex(const unsigned char* bytes, std::size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }
    return text;
}

// Runs `ip` with the given arguments (no shell) and returns its exit code.
int RunIp(std::vector<std::string> args) {
    args.insert(args.begin(), "ip");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        execvp("ip", argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The prefix length of a contiguous mask, -1 for any other.
int PrefixLength(in_addr mask) {
    const std::uint32_t m = ntohl(mask.s_addr);
    int length = 0;
    while (length < 32 && (m & (0x80000000u >> length))) ++length;
    const std::uint32_t expected = length == 0 ? 0 : ~0u << (32 - length);
    return m == expected ? length : -1;
}

struct Offer {
    in_addr address{};
    bool hasMask = false;
    in_addr mask{};
    bool hasRouter = false;
    in_addr router{};
};

// Reads the vendor options after the magic cookie; false if malformed.
bool ReadOptions(const unsigned char* packet, std::size_t length, Offer& offer) {
    if (length < kVendorOffset + 4 || std::memcmp(packet + kVendorOffset, kMagicCookie, 4) != 0) return false;
    std::size_t i = kVendorOffset + 4;
    while (i < length) {
        const unsigned char tag = packet[i++];
        if (tag == kOptionPad) continue;
        if (tag == kOptionEnd) return true;
        if (i >= length) return false;
        const std::size_t size = packet[i++];
        if (i + size > length) return false;
        if ((tag == kOptionSubnetMask || tag == kOptionRouter) && size == 4) {
            in_addr& target = tag == kOptionSubnetMask ? offer.mask : offer.router;
            std::memcpy(&target.s_addr, packet + i, 4);
            (tag == kOptionSubnetMask ? offer.hasMask : offer.hasRouter) = true;
        }
        i += size;
    }
    return false;  // no end option
}

void Configure(const std::string& interface, const Offer& offer) {
    const int prefix = PrefixLength(offer.mask);
    if (!offer.hasMask || prefix < 0) {
        Record("ignored reason=no-usable-subnet-mask");
        return;
    }
    const std::string address = AddressText(offer.address) + "/" + std::to_string(prefix);
    if (RunIp({"address", "flush", "dev", interface}) != 0 ||
        RunIp({"address", "add", address, "dev", interface}) != 0) {
        Record("ignored reason=address-not-set");
        return;
    }
    std::string line = "configured address=" + address;
    if (offer.hasRouter) {
        const std::string router = AddressText(offer.router);
        if (RunIp({"route", "replace", "default", "via", router, "dev", interface}) != 0) {
            Record(line + " router-refused=" + router);
            return;
        }
        line += " router=" + router;
    }
    Record(line);
}

int Listen(const std::string& interface) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    const int one = 1;
    if (s < 0 || setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        setsockopt(s, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0 ||
        setsockopt(s, IPPROTO_IP, IP_PKTINFO, &one, sizeof one) != 0) {
        std::perror("socket");
        return 1;
    }
    ifreq request{};
    std::snprintf(request.ifr_name, sizeof request.ifr_name, "%s", interface.c_str());
    if (ioctl(s, SIOCGIFHWADDR, &request) != 0) {
        std::perror("SIOCGIFHWADDR");
        return 1;
    }
    unsigned char ownMac[6];
    std::memcpy(ownMac, request.ifr_hwaddr.sa_data, 6);

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(kClientPort);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        std::perror("bind");
        return 1;
    }
    Record("listening port=" + std::to_string(kClientPort));

    Offer applied{};
    bool configured = false;
    for (;;) {
        unsigned char packet[2048];
        sockaddr_in from{};
        char control[CMSG_SPACE(sizeof(in_pktinfo))];
        iovec io{packet, sizeof packet};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = recvmsg(s, &message, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::perror("recvmsg");
            return 1;
        }
        in_addr destination{};
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                in_pktinfo info;
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                destination = info.ipi_addr;
            }
        }
        const auto length = static_cast<std::size_t>(n);
        Record("datagram from=" + AddressText(from.sin_addr) + ":" + std::to_string(ntohs(from.sin_port)) + " to=" +
               AddressText(destination) + " length=" + std::to_string(length) + " bytes=" + Hex(packet, length));

        if (length < kVendorOffset || packet[0] != kBootReply) continue;
        if (std::memcmp(packet + kChaddrOffset, ownMac, 6) != 0) {
            Record("ignored reason=not-our-hardware-address");
            continue;
        }
        Offer offer{};
        std::memcpy(&offer.address.s_addr, packet + kYiaddrOffset, 4);
        if (!ReadOptions(packet, length, offer)) {
            Record("ignored reason=malformed-options");
            continue;
        }
        const bool same = configured && offer.address.s_addr == applied.address.s_addr &&
                          offer.mask.s_addr == applied.mask.s_addr && offer.hasRouter == applied.hasRouter &&
                          offer.router.s_addr == applied.router.s_addr;
        if (same) continue;  // the same reply again: nothing to change
        Configure(interface, offer);
        applied = offer;
        configured = true;
    }
}

// Whether the go file is there, within a limit that only a fault reaches.
bool ToldToSend(const std::string& goFile) {
    constexpr auto kGoLimit = std::chrono::seconds(120);
    if (goFile == "-") return true;
    const auto deadline = std::chrono::steady_clock::now() + kGoLimit;
    while (access(goFile.c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int Send(const char* fromAddress, int fromPort, const char* toAddress, int toPort, const char* goFile, int length) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    const int one = 1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_port = htons(static_cast<std::uint16_t>(fromPort));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(toPort));
    if (s < 0 || inet_pton(AF_INET, fromAddress, &from.sin_addr) != 1 ||
        inet_pton(AF_INET, toAddress, &to.sin_addr) != 1 ||
        setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        setsockopt(s, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0 ||
        bind(s, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
        Record(std::string("send-failed error=") + std::strerror(errno));
        return 1;
    }
    if (!ToldToSend(goFile)) {
        Record("send-failed error=never told to send");
        return 1;
    }
    std::vector<unsigned char> payload(static_cast<std::size_t>(length), 'x');
    if (sendto(s, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
        Record(std::string("send-failed error=") + std::strerror(errno));
        return 1;
    }
    Record(std::string("sent from=") + fromAddress + ":" + std::to_string(fromPort) + " to=" + toAddress + ":" +
           std::to_string(toPort) + " length=" + std::to_string(length));
    return 0;
}

int OpenRecord(const char* path) {
    g_record = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (g_record < 0) std::perror(path);
    return g_record;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "listen" && argc == 4) {
        if (OpenRecord(argv[3]) < 0) return 1;
        return Listen(argv[2]);
    }
    if (mode == "send" && argc == 9) {
        if (OpenRecord(argv[8]) < 0) return 1;
        return Send(argv[2], std::atoi(argv[3]), argv[4], std::atoi(argv[5]), argv[6], std::atoi(argv[7]));
    }
    std::fprintf(stderr,
                 "usage: %s listen <interface> <record-file>\n"
                 "       %s send <from-address> <from-port> <to-address> <to-port> <go-file> <length> <record-file>\n",
                 argv[0], argv[0]);
    return 2;
}
