// The shell started in the headless window system, as the tool's tests drive
// it: theApp's InitInstance has made the main frame; every message box is
// recorded (with the socket calls made before it) and answered OK; the
// sockets layer's call log and injected failures are reset, and so is the
// parameter record's accepted flag, before and after. StartedShell runs it
// around a test of its own; a fixture with another base (the namespace
// scenarios) holds a ShellSession and starts it itself.
#pragma once

#include "ExpectedTexts.h"
#include "RecordedBoxes.h"
#include "TypedFields.h"
#include "app/UnitToolApp.h"
#include "params/UnitParamsDialog.h"

#include <framework/Testing.h>
#include <winsock/Testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testshell {

// The default caption the shell's tests give the framework, so that a box
// without a caption of its own is told apart from the probe's.
inline constexpr const char kAppName[] = "tarvelo-shell-test";
inline constexpr const char* kProbeCaption = expected::kProbeCaption;
using expected::kUnitActive;
using expected::kUnitNotActive;

using testboxes::CountCalls;
using testboxes::ExpectedBox;
using testboxes::ShownBox;

class ShellSession {
public:
    // appName: the default caption the framework gives a box without one.
    explicit ShellSession(const char* appName = kAppName) : m_appName(appName) {}

    // Start and Stop use GoogleTest assertions: a failed start is fatal to
    // the calling test.
    void Start();
    void Stop();

    bool FrameExists() const;
    std::vector<std::string> BoxTexts() const { return testboxes::Texts(m_boxes); }
    // Each box shown so far matches: text, caption (the default one where
    // null), MB_OK, no owner, the socket calls before it, and as many.
    void ExpectBoxes(const std::vector<ExpectedBox>& expected) const;

    // Nothing the test does may leave the machine: the next start of the
    // sockets layer fails (and with it every call after it).
    static void RefuseSocketsStart() { ws::testing::FailCall(ws::testing::Call::WSAStartup, WSASYSNOTREADY); }

    const char* m_appName;
    std::vector<ShownBox> m_boxes;
    // Runs inside each box, where the box's own message loop would run, after
    // it has been recorded.
    std::function<void(const ShownBox&)> m_insideBox;
    CWnd* m_frame = nullptr;
    HWND m_window = nullptr;
};

class StartedShell : public ::testing::Test, public ShellSession {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }
};

// The texts a user types; by default the example unit at 127.0.0.1, mask
// 255.0.0.0, gateway 127.0.0.2.
struct UnitFields : typed::Fields {
    UnitFields()
        : typed::Fields(typed::Example()
                            .With(&Fields::ip, "127.0.0.1")
                            .With(&Fields::mask, "255.0.0.0")
                            .With(&Fields::gateway, "127.0.0.2")) {}
};

using typed::Type;
// A driver that types the fields and presses Go.
fw::testing::DialogDriver Accepting(UnitFields fields = {});

}  // namespace testshell
