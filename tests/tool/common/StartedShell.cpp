#include "StartedShell.h"

#include "res/Resource.h"

#include <tarvelo/Settings.h>

#include <algorithm>
#include <cstdio>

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

std::string UnitFields::HardwareText(int maker) {
    const auto& prefix = settings::kUnitMakerPrefixes[std::size_t(maker)];
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:00:00:01", prefix[0], prefix[1], prefix[2]);
    return text;
}

void Type(fw::testing::DialogInput& input, const UnitFields& fields) {
    input.SetText(IDC_IP_ADDRESS, CString(fields.ip));
    input.SetText(IDC_SUBNET_MASK, CString(fields.mask));
    input.SetText(IDC_DEFAULT_GATEWAY, CString(fields.gateway));
    input.SetText(IDC_HARDWARE_ADDRESS, CString(fields.hardware));
}

fw::testing::DialogDriver Accepting(UnitFields fields) {
    return [fields](fw::testing::DialogInput& input) {
        Type(input, fields);
        input.Click(IDOK);
        EXPECT_FALSE(input.IsOpen()) << "the fields were accepted";
    };
}

}  // namespace testshell
