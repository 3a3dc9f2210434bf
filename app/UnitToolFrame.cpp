// Construction of the main frame: the window is made from the IDR_MAINFRAME
// resources. The frame deletes itself when its window is destroyed.
#include "app/UnitToolFrame.h"

#include "res/Resource.h"

namespace {

constexpr DWORD kFrameStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
static_assert(kFrameStyle == 0x00CF8000);

}  // namespace

CUnitToolFrame::CUnitToolFrame() {
    LoadFrame(IDR_MAINFRAME, kFrameStyle, nullptr, nullptr);
}

CUnitToolFrame::~CUnitToolFrame() = default;
