#include "net/Reporter.h"

namespace net {

void ReportFailedStep(Reporter& reporter, const char* stepText) {
    reporter.Show(stepText, nullptr);
    reporter.ReportSocketError();
}

}  // namespace net
