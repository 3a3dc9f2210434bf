#include "ToolShell.h"

#include "UnitReceiver.h"

#include "../common/MonotonicClock.h"

#include "app/UnitToolApp.h"
#include "params/UnitParamsDialog.h"
#include "res/Resource.h"

#include <framework/Testing.h>

namespace bench {

ToolShell::ToolShell() {
    fw::testing::Reset();
    fw::testing::SetMessageBoxHandler([this](const fw::testing::MessageBoxCall& call) {
        m_boxes.push_back(call.text.Str());
        return IDOK;
    });
    if (theApp.InitInstance() && theApp.m_pMainWnd) m_window = theApp.m_pMainWnd->m_hWnd;
}

ToolShell::~ToolShell() {
    if (theApp.m_pMainWnd) theApp.m_pMainWnd->DestroyWindow();
    fw::testing::Reset();
}

CommandRun ToolShell::Configure(const typed::Fields& fields) {
    CommandRun run;
    m_boxes.clear();
    fw::testing::SetDialogDriver([&](fw::testing::DialogInput& input) {
        typed::Type(input, fields);
        run.goRealtimeNs = RealtimeNanoseconds();
        input.Click(IDOK);  // Go
    });
    const std::int64_t start = MonotonicNanoseconds();
    fw::testing::UserCommand(m_window, ID_ADMIN_CONFIGURE);
    run.totalMs = static_cast<double>(MonotonicNanoseconds() - start) / 1e6;
    fw::testing::SetDialogDriver({});
    run.boxes = m_boxes;
    return run;
}

CommandRun ToolShell::Verify() {
    CommandRun run;
    m_boxes.clear();
    const std::int64_t start = MonotonicNanoseconds();
    fw::testing::UserCommand(m_window, ID_ADMIN_VERIFY);
    run.totalMs = static_cast<double>(MonotonicNanoseconds() - start) / 1e6;
    run.boxes = m_boxes;
    return run;
}

}  // namespace bench
