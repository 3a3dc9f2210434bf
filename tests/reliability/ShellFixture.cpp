#include "ShellFixture.h"

#include "res/Resource.h"

#include <tarvelo/Settings.h>

#include <algorithm>
#include <cstdio>

namespace reliability {

void ExpectBoxes(const std::vector<ShownBox>& shown, const std::vector<ExpectedBox>& expected)
{
    ASSERT_EQ(shown.size(), expected.size()) << "number of message boxes";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i + 1) + " \"" + shown[i].text + "\"");
        EXPECT_EQ(shown[i].text, expected[i].text);
        EXPECT_EQ(shown[i].caption, expected[i].caption ? expected[i].caption : kAppName);
        EXPECT_EQ(shown[i].type, UINT(MB_OK));
        EXPECT_EQ(shown[i].owner, nullptr);
        EXPECT_EQ(shown[i].callsBefore, expected[i].callsBefore) << "socket calls made before the box";
    }
}

std::string UnitFields::HardwareText(int maker)
{
    const auto& prefix = settings::kUnitMakerPrefixes[std::size_t(maker)];
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:00:00:01", prefix[0], prefix[1], prefix[2]);
    return text;
}

void Type(fw::testing::DialogInput& input, const UnitFields& fields)
{
    input.SetText(IDC_IP_ADDRESS, CString(fields.ip));
    input.SetText(IDC_SUBNET_MASK, CString(fields.mask));
    input.SetText(IDC_DEFAULT_GATEWAY, CString(fields.gateway));
    input.SetText(IDC_HARDWARE_ADDRESS, CString(fields.hardware));
}

fw::testing::DialogDriver Accepting(UnitFields fields)
{
    return [fields](fw::testing::DialogInput& input) {
        Type(input, fields);
        input.Click(IDOK);
        EXPECT_FALSE(input.IsOpen()) << "the fields were accepted";
    };
}

void ShellTest::SetUp()
{
    fw::testing::Reset();
    fw::testing::SetApplicationName(kAppName);
    fw::testing::SetMessageBoxHandler([this](const fw::testing::MessageBoxCall& call) {
        m_boxes.push_back({call.text.Str(), call.caption.Str(), call.type, call.owner, ws::testing::CallLog().size()});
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

void ShellTest::TearDown()
{
    if (theApp.m_pMainWnd) theApp.m_pMainWnd->DestroyWindow();
    fw::testing::Reset();
    ws::testing::ClearFailures();
    theParamsDialog.m_bAccepted = 0;
}

bool ShellTest::FrameExists() const
{
    const auto windows = fw::testing::Windows();
    return std::find(windows.begin(), windows.end(), m_window) != windows.end();
}

std::vector<std::string> ShellTest::BoxTexts() const
{
    std::vector<std::string> texts;
    for (const ShownBox& box : m_boxes) texts.push_back(box.text);
    return texts;
}

std::size_t CountCalls(ws::testing::Call call)
{
    const auto calls = ws::testing::CallSequence();
    return std::size_t(std::count(calls.begin(), calls.end(), call));
}

}  // namespace reliability
