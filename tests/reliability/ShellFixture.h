// What the reliability tests share: the started shell (theApp's frame in the
// headless window system), every message box recorded with the number of
// socket calls made before it, the sockets layer's log and injected failures
// reset, and the fields a user types for a unit on loopback.
#pragma once

#include "RecordedBoxes.h"
#include "StartedShell.h"
#include "net/MessageTexts.h"

#include <framework/Testing.h>
#include <winsock/Testing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reliability {

// The default caption the tests give the framework, so that a box without a
// caption of its own is told apart from the probe's.
inline constexpr const char kAppName[] = "tarvelo-reliability";
inline constexpr const char* kProbeCaption = net_text::kProbeResultCaption;
using net_text::kUnitActive;
using net_text::kUnitNotActive;

using testboxes::CountCalls;
using testboxes::ExpectedBox;
using testboxes::ShownBox;

// Each box shown matches the expected one, a null caption standing for kAppName.
inline void ExpectBoxes(const std::vector<ShownBox>& shown, const std::vector<ExpectedBox>& expected)
{
    testboxes::ExpectBoxes(shown, expected, kAppName);
}

// The four texts a user types; by default a unit at 127.0.0.1 with a
// hardware address of the first maker prefix.
struct UnitFields {
    std::string ip = "127.0.0.1";
    std::string mask = "255.0.0.0";
    std::string gateway = "127.0.0.2";
    std::string hardware = HardwareText(0);
    static std::string HardwareText(int maker);
};

void Type(fw::testing::DialogInput& input, const UnitFields& fields);
// A driver that types the fields and presses Go.
fw::testing::DialogDriver Accepting(UnitFields fields = {});

class ShellTest : public testshell::StartedShell {
protected:
    ShellTest() : StartedShell(kAppName) {}
};

}  // namespace reliability
