// A small program on the framework's entry point, for the tests that run it
// as a process. It opens the test frame, shows one message box without a
// caption and prints what the box showed, then closes its main window as a
// user would. Being a test program, it may look at Qt and the environment.
#include "TestWindows.h"

#include <framework/qt/QtWindowSystem.h>
#include <framework/qt/Testing.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

class EntryPointApp : public CWinApp {
public:
    BOOL InitInstance() override {
        auto* frame = new fwtest::TestFrame;
        m_pMainWnd = frame;
        frame->ShowWindow(m_nCmdShow);
        frame->UpdateWindow();
        QTimer::singleShot(0, qApp, [frame] { ReportCaptionAndClose(*frame); });
        return TRUE;
    }

private:
    static void ReportCaptionAndClose(CWnd& frame) {
        QString caption;
        QTimer::singleShot(0, qApp, [&caption] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                caption = box->windowTitle();
                box->button(QMessageBox::Ok)->click();
            }
        });
        CWnd windowless;
        windowless.MessageBox("no caption");
        std::printf("caption=%s\n", caption.toUtf8().constData());
        std::printf("appname=%s\n", AfxGetAppName());
        std::printf("qtargs=%d\n", int(QCoreApplication::arguments().size()));
        std::fflush(stdout);
        // The close box, as the user clicks it.
        fw::qt::WidgetOf(frame.m_hWnd)->close();
    }
};

EntryPointApp theEntryPointApp;

}  // namespace
