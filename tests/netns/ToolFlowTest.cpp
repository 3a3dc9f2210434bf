#include "ToolFlowTest.h"

#include "NetworkPlan.h"

#include "res/Resource.h"

#include <algorithm>
#include <cctype>

namespace netns {

void ToolFlowTest::SetUp() {
    PrivateNetworkTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Start();
}

void ToolFlowTest::TearDown() {
    Stop();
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
    const bool taken = fw::testing::ChooseMenuItem(m_window, ID_ADMIN_CONFIGURE);
    fw::testing::SetDialogDriver({});
    return taken;
}

bool ToolFlowTest::Verify(std::chrono::milliseconds* took) {
    const auto start = std::chrono::steady_clock::now();
    const bool taken = fw::testing::ChooseMenuItem(m_window, ID_ADMIN_VERIFY);
    if (took != nullptr)
        *took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return taken;
}

TypedFields ToolFlowTest::UnitFields(const std::string& ipAddress) {
    std::string mac = Network().UnitMacText();
    std::transform(mac.begin(), mac.end(), mac.begin(), [](unsigned char c) { return std::toupper(c); });
    return {ipAddress, plan::kSubnetMask, plan::kToolAddress, mac};
}

}  // namespace netns
