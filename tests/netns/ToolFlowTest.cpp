#include "ToolFlowTest.h"

#include "res/Resource.h"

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

bool ToolFlowTest::Configure(const typed::Fields& fields, bool pressGo) {
    fw::testing::SetDialogDriver([&](fw::testing::DialogInput& input) {
        typed::Type(input, fields);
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

}  // namespace netns
