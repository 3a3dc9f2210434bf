// Admin > Verify: send the probe, give the unit two seconds to answer, then
// collect and report, and repaint.
#include "app/UnitToolFrame.h"
#include "net/ProbeExchange.h"
#include "params/UnitParamsDialog.h"

#include <framework/Functions.h>

void CUnitToolFrame::OnVerify() {
    theParamsDialog.StartProbe();
    Sleep(snmp::kAnswerWaitMilliseconds);
    theParamsDialog.CollectProbeReply();
    InvalidateRect(nullptr, TRUE);
}
