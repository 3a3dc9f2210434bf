// The fixture of the Qt backend tests, and helpers that act inside a modal
// loop as a user would.
#pragma once

#include "TestWindows.h"

#include <framework/Testing.h>
#include <framework/backend/NativeWindow.h>
#include <framework/backend/WindowRegistry.h>
#include <framework/qt/QtWindowSystem.h>
#include <framework/qt/Testing.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace fwtest {

class QtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(fw::testing::IsHeadless());
        fw::testing::Reset();
        Trace().clear();
    }
    void TearDown() override {
        for (HWND window : fw::testing::Windows())
            if (fw::backend::IsWindow(window) && window->object) window->object->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fw::testing::Reset();
    }
};

class TestApp : public CWinApp {};

// The record of the dialog that is open now.
inline HWND OpenDialog() {
    for (HWND window : fw::testing::Windows())
        if (window->kind == fw::backend::NativeWindow::Kind::Dialog) return window;
    return nullptr;
}

// Ends the modal window that a failed test left open, so that no test hangs
// in its loop. A dialog of ours ends through EndDialog, a box directly.
inline void EndIfStillOpen(QWidget* modal) {
    if (!modal || !modal->isVisible()) return;
    ADD_FAILURE() << "a modal window was left open";
    for (HWND window : fw::testing::Windows())
        if (fw::qt::WidgetOf(window) == modal)
            if (auto* dialog = dynamic_cast<CDialog*>(window->object)) return dialog->EndDialog(IDCANCEL);
    if (auto* box = qobject_cast<QDialog*>(modal)) box->done(0);
}

// Runs `act` once the next modal loop is running (the dialog or box that
// the code under test is about to open).
inline void WhenModalOpens(std::function<void()> act) {
    QTimer::singleShot(0, qApp, [act = std::move(act)] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        act();
        EndIfStillOpen(modal);
    });
}

inline QMainWindow* MainWindowOf(CWnd& frame) { return dynamic_cast<QMainWindow*>(fw::qt::WidgetOf(frame.m_hWnd)); }

}  // namespace fwtest
