// The tool itself on the private network: PrivateNetworkTest's namespaces
// with the test's thread in T, and the shell started in the headless window
// system (StartedShell.h: theApp's InitInstance makes the main frame, every
// message box is recorded and answered OK). Commands are given as a user
// gives them, through the Admin menu; the parameters dialog is fed its
// fields by a dialog driver (typed::Type).
#pragma once

#include "GoldenPackets.h"
#include "PrivateNetworkTest.h"
#include "StartedShell.h"
#include "TypedFields.h"

#include <chrono>
#include <string>

namespace netns {

using typed::Fields;

using testboxes::CountCalls;
using testboxes::ExpectedBox;
using testboxes::ShownBox;
using testshell::kAppName;
using testshell::kProbeCaption;
using testshell::kUnitActive;
using testshell::kUnitNotActive;

class ToolFlowTest : public PrivateNetworkTest, public testshell::ShellSession {
protected:
    void SetUp() override;
    void TearDown() override;

    // Admin > Configure: the fields typed into the dialog, then Go (or
    // Cancel). False if the menu did not take the command.
    bool Configure(const typed::Fields& fields, bool pressGo = true);
    // Admin > Verify; `took` is how long the command ran.
    bool Verify(std::chrono::milliseconds* took = nullptr);

    // The unit's fields: U's hardware address typed in upper case, and the
    // given address in the plan's subnet with T as the gateway.
    typed::Fields UnitFields(const std::string& ipAddress) { return Network().UnitFields(ipAddress, true); }
};

}  // namespace netns
