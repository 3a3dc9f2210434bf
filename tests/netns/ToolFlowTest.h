// The tool itself on the private network: PrivateNetworkTest's namespaces
// with the test's thread in T, and the shell started in the headless window
// system (theApp's InitInstance makes the main frame). Commands are given as a
// user gives them, through the Admin menu; the parameters dialog is fed its
// four fields by a dialog driver, and every message box is recorded and
// answered OK.
#pragma once

#include "GoldenPackets.h"
#include "PrivateNetworkTest.h"
#include "TypedFields.h"
#include "net/MessageTexts.h"

#include <framework/Testing.h>
#include <winsock/Testing.h>

#include <chrono>
#include <string>
#include <vector>

class CWnd;

namespace netns {

// The default caption of boxes without one of their own, set for these tests
// so that it is told apart from the probe's own caption.
inline constexpr const char* kApplicationName = "tarvelo-e2e";
inline constexpr const char* kProbeCaption = net_text::kProbeResultCaption;
using net_text::kUnitActive;
using net_text::kUnitNotActive;

struct ShownBox {
    std::string text;
    std::string caption;
    unsigned type;
    bool owned;
};

class ToolFlowTest : public PrivateNetworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Admin > Configure: the four fields typed into the dialog, then Go (or
    // Cancel). False if the menu did not take the command.
    bool Configure(const TypedFields& fields, bool pressGo = true);
    // Admin > Verify; `took` is how long the command ran.
    bool Verify(std::chrono::milliseconds* took = nullptr);

    std::vector<std::string> BoxTexts() const;
    std::size_t CountCalls(ws::testing::Call call) const;

    // The unit's fields: U's hardware address typed in upper case, and the
    // given address in the plan's subnet with T as the gateway.
    TypedFields UnitFields(const std::string& ipAddress);

    std::vector<ShownBox> m_boxes;
    CWnd* m_frame = nullptr;
};

}  // namespace netns
