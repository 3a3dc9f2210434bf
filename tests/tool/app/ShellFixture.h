// A started shell in the headless window system: theApp's InitInstance has
// made the main frame. Message boxes are recorded and answered OK; the
// sockets layer's call log is cleared, and every test that may reach the
// network makes the sockets layer fail at its start, so nothing is sent.
#pragma once

#include "app/UnitToolApp.h"
#include "params/UnitParamsDialog.h"

#include <framework/Testing.h>
#include <winsock/Testing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace apptest {

inline constexpr const char* kAppName = "tarvelo-shell-test";

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        fw::testing::Reset();
        fw::testing::SetApplicationName(kAppName);
        fw::testing::SetMessageBoxHandler([this](const fw::testing::MessageBoxCall& call) {
            boxes.push_back(call);
            return IDOK;
        });
        ws::testing::ClearFailures();
        ws::testing::ResetCallLog();
        theParamsDialog.m_bAccepted = 0;
        ASSERT_EQ(theApp.m_pMainWnd, nullptr) << "an earlier test left its frame";
        ASSERT_TRUE(theApp.InitInstance());
        frame = theApp.m_pMainWnd;
        ASSERT_NE(frame, nullptr);
        window = frame->m_hWnd;
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override {
        if (theApp.m_pMainWnd) theApp.m_pMainWnd->DestroyWindow();
        fw::testing::Reset();
        ws::testing::ClearFailures();
        theParamsDialog.m_bAccepted = 0;
    }

    // Nothing this test does may leave the machine: the next start of the
    // sockets layer fails (and with it every call after it).
    void RefuseSocketsStart() { ws::testing::FailCall(ws::testing::Call::WSAStartup, WSASYSNOTREADY); }

    bool FrameExists() const {
        for (HWND w : fw::testing::Windows())
            if (w == window) return true;
        return false;
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes) texts.push_back(box.text.Str());
        return texts;
    }

    std::vector<fw::testing::MessageBoxCall> boxes;
    CWnd* frame = nullptr;
    HWND window = nullptr;
};

}  // namespace apptest
