// The broadcast interfaces from the kernel's link table (BroadcastInterfaces.h).
#include "send/BroadcastInterfaces.h"

#include <errno.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ws::posix {

namespace {

// The kernel fills at most this much of one read of a dump; a read buffer of
// this size is never cut short.
constexpr size_t kDumpReadSize = 32768;
constexpr unsigned kDumpSequence = 1;
constexpr unsigned kWantedFlags = IFF_UP | IFF_RUNNING | IFF_BROADCAST;

// A link dump request; statistics left out, so each read holds more links.
struct LinkRequest {
    nlmsghdr header;
    ifinfomsg info;
    rtattr maskAttribute;
    unsigned mask;
};

bool Eligible(const ifinfomsg& info, size_t attributesLength) {
    if ((info.ifi_flags & kWantedFlags) != kWantedFlags || (info.ifi_flags & IFF_LOOPBACK) != 0) return false;
    if ((info.ifi_flags & IFF_SLAVE) != 0) return false;
    // A port of a bridge or bond names its master.
    const rtattr* attribute = IFLA_RTA(&info);
    int length = int(attributesLength);
    for (; RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
        if (attribute->rta_type != IFLA_MASTER || RTA_PAYLOAD(attribute) < sizeof(unsigned)) continue;
        unsigned master = 0;
        memcpy(&master, RTA_DATA(attribute), sizeof master);
        if (master != 0) return false;
    }
    return true;
}

int SendRequest(int fd) {
    LinkRequest request;
    memset(&request, 0, sizeof request);
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = RTM_GETLINK;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = kDumpSequence;
    request.info.ifi_family = AF_UNSPEC;
    request.maskAttribute.rta_len = RTA_LENGTH(sizeof request.mask);
    request.maskAttribute.rta_type = IFLA_EXT_MASK;
    request.mask = RTEXT_FILTER_SKIP_STATS;
    sockaddr_nl kernel;
    memset(&kernel, 0, sizeof kernel);
    kernel.nl_family = AF_NETLINK;
    for (;;) {
        const ssize_t sent =
            sendto(fd, &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel);
        if (sent == ssize_t(sizeof request)) return 0;
        if (sent < 0 && errno == EINTR) continue;
        return sent < 0 ? errno : EIO;
    }
}

// Reads the dump's answer to its end: 0, or the errno of the failure.
int ReadLinks(int fd, InterfaceVisitor visit, void* context) {
    alignas(nlmsghdr) char buffer[kDumpReadSize];
    for (;;) {
        ssize_t received = recv(fd, buffer, sizeof buffer, MSG_TRUNC);
        if (received < 0 && errno == EINTR) continue;
        if (received < 0) return errno;
        const size_t size = size_t(received);
        if (size > sizeof buffer) return EMSGSIZE;
        for (size_t offset = 0; offset + sizeof(nlmsghdr) <= size;) {
            const nlmsghdr* message = reinterpret_cast<const nlmsghdr*>(buffer + offset);
            if (message->nlmsg_len < sizeof(nlmsghdr) || message->nlmsg_len > size - offset) return EIO;
            offset += NLMSG_ALIGN(message->nlmsg_len);
            if (message->nlmsg_seq != kDumpSequence) continue;
            if (message->nlmsg_type == NLMSG_DONE) return 0;
            if (message->nlmsg_type == NLMSG_ERROR) {
                const nlmsgerr* error = static_cast<const nlmsgerr*>(NLMSG_DATA(message));
                return message->nlmsg_len >= NLMSG_LENGTH(sizeof *error) && error->error < 0 ? -error->error : EIO;
            }
            if (message->nlmsg_type != RTM_NEWLINK || message->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg))) continue;
            const ifinfomsg* info = static_cast<const ifinfomsg*>(NLMSG_DATA(message));
            if (Eligible(*info, IFLA_PAYLOAD(message)) && visit(context, info->ifi_index)) return 0;
        }
    }
}

}  // namespace

int ForEachBroadcastInterface(InterfaceVisitor visit, void* context) {
    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return errno;
    int error = SendRequest(fd);
    if (error == 0) error = ReadLinks(fd, visit, context);
    close(fd);
    return error;
}

}  // namespace ws::posix
