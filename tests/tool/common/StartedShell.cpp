#include "StartedShell.h"

#include <algorithm>

namespace testshell {

void ShellSession::Start() {
    fw::testing::Reset();
    fw::testing::SetApplicationName(m_appName);
    fw::testing::SetMessageBoxHandler([this](const fw::testing::MessageBoxCall& call) {
        m_boxes.push_back(testboxes::Record(call));
        if (m_insideBox) m_insideBox(m_boxes.back());
        return IDOK;
    });
    ws::testing::ClearFailures();
    ws::testing::ResetCallLog();
    theParamsDialog.m_bAccepted = 0;
    ASSERT_EQ(theApp.m_pMainWnd, nullptr) << "an earlier test left its frame";
    ASSERT_TRUE(theApp.InitInstance());
    m_frame = theApp.m_pMainWnd;
    ASSERT_NE(m_frame, nullptr);
    m_window = m_frame->m_hWnd;
    ASSERT_NE(m_window, nullptr);
}

void ShellSession::Stop() {
    if (theApp.m_pMainWnd) theApp.m_pMainWnd->DestroyWindow();
    fw::testing::Reset();
    ws::testing::ClearFailures();
    theParamsDialog.m_bAccepted = 0;
}

bool ShellSession::FrameExists() const {
    const auto windows = fw::testing::Windows();
    return std::find(windows.begin(), windows.end(), m_window) != windows.end();
}

void ShellSession::ExpectBoxes(const std::vector<ExpectedBox>& expected) const {
    testboxes::ExpectBoxes(m_boxes, expected, m_appName);
}

fw::testing::DialogDriver Accepting(UnitFields fields) {
    return [fields](fw::testing::DialogInput& input) {
        Type(input, fields);
        input.Click(IDOK);
        EXPECT_FALSE(input.IsOpen()) << "the fields were accepted";
    };
}

}  // namespace testshell
