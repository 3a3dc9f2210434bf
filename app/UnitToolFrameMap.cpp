// The main frame's message map, chained to CFrameWnd's (which closes the
// window by its close box).
#include "app/UnitToolFrame.h"

#include "res/Resource.h"

const MessageMap* CUnitToolFrame::GetThisMessageMap() {
    static const MessageMapEntry entries[] = {
        OnMessage(WM_PAINT, &CUnitToolFrame::OnPaint),
        OnCommand(ID_APP_ABOUT, &CUnitToolFrame::OnAbout),
        OnCommand(ID_ADMIN_CONFIGURE, &CUnitToolFrame::OnConfigure),
        OnCommand(ID_ADMIN_VERIFY, &CUnitToolFrame::OnVerify),
        OnCommand(ID_ADMIN_EXIT, &CUnitToolFrame::OnExit),
    };
    static const MessageMap map{CFrameWnd::GetThisMessageMap(), entries};
    return &map;
}
