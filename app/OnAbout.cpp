// F1: the About box, owned by the main window, which it disables while open.
#include "app/UnitToolFrame.h"

#include "res/Resource.h"

#include <framework/CDialog.h>

void CUnitToolFrame::OnAbout() {
    CDialog about(IDD_ABOUTBOX);
    about.DoModal();
}
