// Cancel, Escape or the close box: the dialog ends with IDCANCEL and the
// accepted flag is cleared, so a cancelled Configure sends nothing, even after
// an earlier opening was accepted.
#include "params/UnitParamsDialog.h"

void CUnitParamsDialog::OnCancel() {
    m_bAccepted = 0;
    CDialog::OnCancel();
}
