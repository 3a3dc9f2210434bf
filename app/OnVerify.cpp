// Admin > Verify: send the probe, give the unit two seconds to answer, then
// collect and report, and repaint.
#include "app/UnitToolFrame.h"
#include "params/UnitParamsDialog.h"

#include <framework/Functions.h>

namespace {

constexpr DWORD kProbeWaitMilliseconds = 2000;

}  // namespace

void CUnitToolFrame::OnVerify() {
    theParamsDialog.StartProbe();
    Sleep(kProbeWaitMilliseconds);
    theParamsDialog.CollectProbeReply();
    InvalidateRect(nullptr, TRUE);
}
