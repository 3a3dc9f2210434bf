// Construction and destruction of the parameter record. The dialog is built
// on template IDD_UNIT_PARAMS; the texts start empty and every other member
// at zero (their initializers in the class).
#include "params/UnitParamsDialog.h"

#include "res/Resource.h"

CUnitParamsDialog::CUnitParamsDialog(CWnd* parent) : CDialog(IDD_UNIT_PARAMS, parent) {
    m_bAccepted = 0;
}

// Destroys the texts in reverse order, then the base; releases nothing else.
CUnitParamsDialog::~CUnitParamsDialog() = default;
