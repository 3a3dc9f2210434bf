// The shell on the real Qt window system (offscreen platform): theApp's
// InitInstance has made, shown and painted the main frame. The sockets
// layer's start is refused, so no command here reaches the network.
#pragma once

#include "ModalScript.h"

#include "app/UnitToolApp.h"
#include "params/UnitParamsDialog.h"

#include <framework/Testing.h>
#include <framework/backend/NativeWindow.h>
#include <framework/backend/WindowRegistry.h>
#include <framework/qt/QtWindowSystem.h>
#include <framework/qt/Testing.h>
#include <winsock/Testing.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace qttest {

class QtShell : public ::testing::Test {
protected:
    void SetUp() override {
        fw::testing::Reset();
        ws::testing::ClearFailures();
        ws::testing::ResetCallLog();
        theParamsDialog.m_bAccepted = 0;
        windowSystem.emplace();
        ASSERT_EQ(theApp.m_pMainWnd, nullptr);
        ASSERT_TRUE(theApp.InitInstance());
        window = theApp.m_pMainWnd->m_hWnd;
        frame = qobject_cast<QMainWindow*>(fw::qt::WidgetOf(window));
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }

    void TearDown() override {
        // Destroyed as a window that is no longer the main one, so that no
        // quit is posted: Qt would end every later event loop at once.
        if (CWnd* main = theApp.m_pMainWnd) {
            theApp.m_pMainWnd = nullptr;
            main->DestroyWindow();
        }
        windowSystem.reset();
        fw::testing::Reset();
        ws::testing::ClearFailures();
        theParamsDialog.m_bAccepted = 0;
    }

    void RefuseSocketsStart() { ws::testing::FailCall(ws::testing::Call::WSAStartup, WSASYSNOTREADY); }

    // The Admin menu's action with this text.
    QAction* AdminAction(const QString& text) const {
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu())
                for (QAction* action : top->menu()->actions())
                    if (action->text() == text) return action;
        return nullptr;
    }

    // Runs the script while the action runs its command.
    void Trigger(const QString& text, ModalScript& script) {
        QAction* action = AdminAction(text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        script.Start();
        action->trigger();
        EXPECT_FALSE(script.GaveUp());
        EXPECT_EQ(script.Done(), script.Steps());
    }

    std::optional<fw::qt::ScopedQtWindowSystem> windowSystem;
    HWND window = nullptr;
    QMainWindow* frame = nullptr;
};

}  // namespace qttest
