#include "helperclient/HelperChannel.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>

namespace ws::posix {

namespace {

namespace ph = porthelper;

// Waits until `fd` is ready for `events`, whether or not it blocks; false
// when the peer is gone or the wait failed.
bool WaitFor(int fd, short events) {
    pollfd entry = {fd, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, -1);
        if (ready > 0) return (entry.revents & events) != 0;
        if (ready < 0 && errno != EINTR) return false;
    }
}

}  // namespace

bool ReadAnswer(int channel, ph::Answer* answer) {
    for (;;) {
        const ssize_t length = ::recv(channel, answer, sizeof *answer, 0);
        if (length == ssize_t(sizeof *answer)) return true;
        if (length >= 0) return false;  // gone, or not an answer
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitFor(channel, POLLIN)) return false;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

bool WriteRequest(int channel, const ph::SendRequest& request, const void* data, std::size_t length) {
    iovec parts[2] = {{const_cast<ph::SendRequest*>(&request), sizeof request}, {const_cast<void*>(data), length}};
    msghdr message;
    std::memset(&message, 0, sizeof message);
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    for (;;) {
        if (::sendmsg(channel, &message, MSG_NOSIGNAL) >= 0) return true;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitFor(channel, POLLOUT)) return false;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

}  // namespace ws::posix
