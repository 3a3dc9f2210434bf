// Admin > Configure: the parameters dialog, then the broadcast when the last
// press of Go accepted all four fields, then a repaint. The broadcast's boxes
// block every window, so nothing else runs meanwhile and the frame is still
// there for the repaint.
#include "app/UnitToolFrame.h"
#include "params/UnitParamsDialog.h"

void CUnitToolFrame::OnConfigure() {
    theParamsDialog.DoModal();
    if (theParamsDialog.m_bAccepted) theParamsDialog.SendConfiguration();
    InvalidateRect(nullptr, TRUE);
}
