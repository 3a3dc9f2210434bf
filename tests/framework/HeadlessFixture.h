// The fixture of the headless tests: every seam reset, the trace emptied,
// and every window a test left behind destroyed.
#pragma once

#include "TestWindows.h"

#include <framework/Testing.h>
#include <framework/backend/NativeWindow.h>
#include <framework/backend/WindowRegistry.h>

#include <gtest/gtest.h>

namespace fwtest {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fw::testing::IsHeadless());
        fw::testing::Reset();
        Trace().clear();
    }
    void TearDown() override {
        for (HWND window : fw::testing::Windows())
            if (fw::backend::IsWindow(window) && window->object) window->object->DestroyWindow();
        fw::testing::Reset();
    }
};

// An application object for tests that need a main window.
class TestApp : public CWinApp {};

// Records every box and answers it with IDOK, running `inside` meanwhile.
struct BoxRecorder {
    std::vector<fw::testing::MessageBoxCall> calls;
    std::function<void(const fw::testing::MessageBoxCall&)> inside;

    void Install() {
        fw::testing::SetMessageBoxHandler([this](const fw::testing::MessageBoxCall& call) {
            calls.push_back(call);
            if (inside) inside(call);
            return IDOK;
        });
    }
};

}  // namespace fwtest
