#include "ToolFlowTest.h"

#include "NetworkPlan.h"

#include "app/UnitToolApp.h"
#include "params/UnitParamsDialog.h"
#include "res/Resource.h"

#include <algorithm>
#include <cctype>

namespace netns {

void ToolFlowTest::SetUp() {
    PrivateNetworkTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    fw::testing::Reset();
    fw::testing::SetApplicationName(kApplicationName);
    fw::testing::SetMessageBoxHandler([this](const fw::testing::MessageBoxCall& call) {
        m_boxes.push_back({call.text.Str(), call.caption.Str(), call.type, call.owner != nullptr});
        return IDOK;
    });
    ws::testing::ClearFailures();
    ws::testing::ResetCallLog();
    ASSERT_EQ(theApp.m_pMainWnd, nullptr) << "an earlier test left its frame";
    ASSERT_TRUE(theApp.InitInstance());
    m_frame = theApp.m_pMainWnd;
    ASSERT_NE(m_frame, nullptr);
}

void ToolFlowTest::TearDown() {
    if (theApp.m_pMainWnd) theApp.m_pMainWnd->DestroyWindow();
    fw::testing::Reset();
    ws::testing::ClearFailures();
    PrivateNetworkTest::TearDown();
}

bool ToolFlowTest::Configure(const TypedFields& fields, bool pressGo) {
    fw::testing::SetDialogDriver([&](fw::testing::DialogInput& input) {
        input.SetText(IDC_IP_ADDRESS, fields.ipAddress.c_str());
        input.SetText(IDC_SUBNET_MASK, fields.subnetMask.c_str());
        input.SetText(IDC_DEFAULT_GATEWAY, fields.gateway.c_str());
        input.SetText(IDC_HARDWARE_ADDRESS, fields.hardwareAddress.c_str());
        input.Click(pressGo ? IDOK : IDCANCEL);
    });
    const bool taken = fw::testing::ChooseMenuItem(m_frame->m_hWnd, ID_ADMIN_CONFIGURE);
    fw::testing::SetDialogDriver({});
    return taken;
}

bool ToolFlowTest::Verify(std::chrono::milliseconds* took) {
    const auto start = std::chrono::steady_clock::now();
    const bool taken = fw::testing::ChooseMenuItem(m_frame->m_hWnd, ID_ADMIN_VERIFY);
    if (took != nullptr)
        *took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return taken;
}

std::vector<std::string> ToolFlowTest::BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : m_boxes) texts.push_back(box.text);
    return texts;
}

std::size_t ToolFlowTest::CountCalls(ws::testing::Call call) const {
    const auto calls = ws::testing::CallSequence();
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

TypedFields ToolFlowTest::UnitFields(const std::string& ipAddress) {
    std::string mac = Network().UnitMacText();
    std::transform(mac.begin(), mac.end(), mac.begin(), [](unsigned char c) { return std::toupper(c); });
    return {ipAddress, plan::kSubnetMask, plan::kToolAddress, mac};
}

}  // namespace netns
