// A started shell in the headless window system: theApp's InitInstance has
// made the main frame. Every message box is recorded and answered OK; the
// sockets layer's call log and injected failures are reset, and so is the
// parameter record's accepted flag, before and after each test.
#pragma once

#include "RecordedBoxes.h"
#include "app/UnitToolApp.h"
#include "params/UnitParamsDialog.h"

#include <framework/Testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testshell {

class StartedShell : public ::testing::Test {
protected:
    // appName: the default caption the framework gives a box without one.
    explicit StartedShell(const char* appName) : m_appName(appName) {}

    void SetUp() override;
    void TearDown() override;

    bool FrameExists() const;
    std::vector<std::string> BoxTexts() const { return testboxes::Texts(m_boxes); }

    const char* m_appName;
    std::vector<testboxes::ShownBox> m_boxes;
    // Runs inside each box, where the box's own message loop would run, after
    // it has been recorded.
    std::function<void(const testboxes::ShownBox&)> m_insideBox;
    CWnd* m_frame = nullptr;
    HWND m_window = nullptr;
};

}  // namespace testshell
