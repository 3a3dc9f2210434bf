// The parameters dialog's message map: Go (IDOK clicked) runs OnGo; Cancel,
// Escape and the close box reach OnCancel through CDialog's map.
#include "params/UnitParamsDialog.h"

const MessageMap* CUnitParamsDialog::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        OnControl(BN_CLICKED, IDOK, &CUnitParamsDialog::OnGo),
    };
    static const MessageMap map{CDialog::GetThisMessageMap(), entries};
    return &map;
}
