// What the reliability tests share: the started shell (theApp's frame in the
// headless window system), every message box recorded with the number of
// socket calls made before it, the sockets layer's log and injected failures
// reset, and the fields a user types for a unit on loopback.
#pragma once

#include "app/UnitToolApp.h"
#include "params/UnitParamsDialog.h"

#include <framework/Testing.h>
#include <winsock/Testing.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace reliability {

// The default caption the tests give the framework, so that a box without a
// caption of its own is told apart from the probe's "Tarvelo".
inline constexpr const char kAppName[] = "tarvelo-reliability";
inline constexpr const char kProbeCaption[] = "Tarvelo";
inline constexpr const char kUnitActive[] = "The Unit is Active";
inline constexpr const char kUnitNotActive[] = "The Unit is not Active";

struct ShownBox {
    std::string text;
    std::string caption;
    UINT type;
    HWND owner;
    std::size_t callsBefore;  // socket calls made before the box was shown
};

// A box a test expects: text, caption (null: the default caption), and how
// many socket calls precede it.
struct ExpectedBox {
    const char* text;
    const char* caption;
    std::size_t callsBefore;
};

// Each box shown matches the expected one: text, caption, MB_OK, no owner
// window, the socket calls before it; and there are as many.
void ExpectBoxes(const std::vector<ShownBox>& shown, const std::vector<ExpectedBox>& expected);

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

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    bool FrameExists() const;
    std::vector<std::string> BoxTexts() const;

    std::vector<ShownBox> m_boxes;
    // Runs inside each box, where the box's own message loop would run, after
    // it has been recorded.
    std::function<void(const ShownBox&)> m_insideBox;
    CWnd* m_frame = nullptr;
    HWND m_window = nullptr;
};

std::size_t CountCalls(ws::testing::Call call);

}  // namespace reliability

namespace ws::testing {
inline std::ostream& operator<<(std::ostream& os, Call call) { return os << CallName(call); }
}  // namespace ws::testing
