// One datagram on the wire (BroadcastSend.h).
#include "BroadcastSend.h"

#include <errno.h>
#include <sys/socket.h>

namespace ws::posix {

int SendDatagram(int fd, const void* data, size_t length, int systemFlags, const sockaddr_in& to, size_t* sent) {
    const ssize_t result =
        ::sendto(fd, data, length, systemFlags | MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (result < 0) return errno;
    *sent = size_t(result);
    return 0;
}

}  // namespace ws::posix
