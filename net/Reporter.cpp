#include "net/Reporter.h"

#include "net/SocketErrorText.h"

#include <winsock/Winsock.h>

namespace net {

void ReportSocketError(Reporter& reporter) { reporter.Show(SocketErrorText(WSAGetLastError()), nullptr); }

void ReportFailedStep(Reporter& reporter, const char* stepText) {
    reporter.Show(stepText, nullptr);
    ReportSocketError(reporter);
}

}  // namespace net
