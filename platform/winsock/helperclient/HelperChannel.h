// The layer's side of the socket pair with the port helper
// (PortHelperProtocol.h): one request or answer a message, whether or not
// the descriptor blocks.
#pragma once

#include "helperclient/PortHelperProtocol.h"

#include <cstddef>

namespace ws::posix {

// The helper's next answer; false when it is gone.
bool ReadAnswer(int channel, porthelper::Answer* answer);

// One request with the datagram's bytes, as one message; false when it could
// not be written (errno says why).
bool WriteRequest(int channel, const porthelper::SendRequest& request, const void* data, std::size_t length);

}  // namespace ws::posix
