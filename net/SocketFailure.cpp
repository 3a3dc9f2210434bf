#include "net/SocketFailure.h"

#include "params/UnitParamsDialog.h"

namespace net {

void ReportFailedStep(CUnitParamsDialog& dialog, const char* stepText) {
    dialog.MessageBox(stepText, nullptr, MB_OK);
    dialog.ReportSocketError();
}

}  // namespace net
