// A user for the real program, preloaded into it (LD_PRELOAD) by the process
// tests. The program itself is not changed: when its QApplication is made,
// this library schedules what TARVELO_USER_SCRIPT names, to run once the
// message loop is going, and acts through the widgets as a user would. It
// reports what it saw on standard output, one "name=value" line each.
//
//   exit     Admin > Exit
//   close    the main window's close box
//   caption  Configure, Go on empty fields, the refusal's caption; then Exit
//   focus    the refusal rows with real keys (xdotool, on the X display the
//            window system takes its keyboard from: Weston's window under
//            Wayland); a picture of the screen with the dialog open when
//            TARVELO_SCREENSHOT names a file; then F1, and Exit by its keys
//            (FocusRows.cpp)
//   configure  Configure with the fields of TARVELO_CONFIGURE_FIELDS
//            (one text for each field in the dialog's tab order, separated
//            by spaces: typed::Line) typed in, Go, every box that follows
//            reported ("box=<text>") and answered OK, "boxes=N"; then Exit
//            With TARVELO_VERIFY_INSIDE=1, inside each box of Configure the
//            user chooses Admin > Verify first and reports whether the
//            probe's port 10001 is bound just after ("inside=held" or
//            "free"): the choice is refused while a box is open.
//   verify   the same Configure, then Verify: its boxes reported and
//            answered the same way, and while the probe's outcome is shown
//            whether its port 10001 is bound ("probeport=held" or "free");
//            then Exit
#include "DialogControls.h"
#include "DialogFields.h"
#include "ExpectedTexts.h"
#include "FocusRows.h"
#include "NetworkPlan.h"
#include "Waiting.h"

#include "../qt/ModalScript.h"
#include "res/Resource.h"

#include <framework/Types.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

void Report(const char* name, const QString& value) {
    std::printf("%s=%s\n", name, value.toUtf8().constData());
    std::fflush(stdout);
}

QMainWindow* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w); main && main->isVisible()) return main;
    return nullptr;
}

QAction* MenuAction(QMainWindow* main, const QString& text) {
    for (QAction* top : main->menuBar()->actions())
        if (top->menu())
            for (QAction* action : top->menu()->actions())
                if (action->text() == text) return action;
    return nullptr;
}

void Trigger(QMainWindow* main, const QString& text) {
    if (QAction* action = MenuAction(main, text))
        action->trigger();
    else
        Report("missing", text);
}

// How often the user looks for a box to answer while a command runs.
constexpr int kBoxLookMs = 10;

QString PortState() {
    return netns::UdpPortBound(netns::plan::kProbeLocalPort) ? QStringLiteral("held") : QStringLiteral("free");
}

// Chooses the menu item and answers every box it shows as it comes; returns
// how many there were. With `verifyInside`, Verify is chosen inside each box
// first.
int AnswerBoxesOf(QMainWindow* main, const QString& item, bool verifyInside = false) {
    int boxes = 0;
    QTimer look;
    look.setInterval(kBoxLookMs);
    QObject::connect(&look, &QTimer::timeout, [&boxes, main, verifyInside] {
        auto* box = qobject_cast<QMessageBox*>(qttest::CurrentModal());
        if (!box || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        ++boxes;
        Report("box", box->text());
        if (verifyInside) {
            Trigger(main, QStringLiteral("&Verify"));
            Report("inside", PortState());
        }
        if (box->windowTitle() == QLatin1String(expected::kProbeCaption))
            Report("probeport", PortState());
        qttest::PressOk(box);
    });
    look.start();
    Trigger(main, item);
    look.stop();
    return boxes;
}

// Configure with the fields of TARVELO_CONFIGURE_FIELDS; false when they
// are not given right.
bool Configure(QMainWindow* main) {
    const QStringList fields =
        QString::fromLocal8Bit(qgetenv("TARVELO_CONFIGURE_FIELDS")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() != int(typed::kFieldCount)) {
        Report("error", QStringLiteral("TARVELO_CONFIGURE_FIELDS needs a text for each field"));
        return false;
    }
    auto steps = std::make_shared<qttest::ModalScript>();
    steps->Then(qttest::DialogTitled(QStringLiteral("BootP Parameters")), [fields](QWidget* w) {
        auto* dialog = static_cast<QDialog*>(w);
        for (int i = 0; i < fields.size(); ++i)
            if (auto* edit = qobject_cast<QLineEdit*>(userscript::Control(dialog, typed::kFields[i].id)))
                edit->setText(fields[i]);
        if (auto* go = qobject_cast<QPushButton*>(userscript::Control(dialog, IDOK))) go->click();
    });
    steps->Start();
    const int boxes = AnswerBoxesOf(main, QStringLiteral("&Configure"), qgetenv("TARVELO_VERIFY_INSIDE") == "1");
    Report("steps", QString::number(steps->Done()));
    Report("boxes", QString::number(boxes));
    return true;
}

void RunScript() {
    QMainWindow* main = MainWindow();
    if (!main) {
        Report("error", QStringLiteral("no main window"));
        return;
    }
    Report("title", main->windowTitle());
    const QByteArray script = qgetenv("TARVELO_USER_SCRIPT");

    if (script == "exit") {
        Trigger(main, QStringLiteral("E&xit"));
    } else if (script == "close") {
        main->close();
    } else if (script == "configure") {
        Configure(main);
        Trigger(main, QStringLiteral("E&xit"));
    } else if (script == "verify") {
        if (Configure(main)) Report("boxes", QString::number(AnswerBoxesOf(main, QStringLiteral("&Verify"))));
        Trigger(main, QStringLiteral("E&xit"));
    } else if (script == "focus") {
        RunFocusRows(main, &Report);
    } else if (script == "caption") {
        auto steps = std::make_shared<qttest::ModalScript>();
        steps
            ->Then(qttest::DialogTitled(QStringLiteral("BootP Parameters")),
                   [](QWidget* dialog) {
                       for (QPushButton* b : dialog->findChildren<QPushButton*>())
                           if (b->text() == QStringLiteral("Go")) b->click();
                       dialog->close();
                   })
            .Then(qttest::AnyMessageBox(), [](QWidget* box) {
                Report("text", qobject_cast<QMessageBox*>(box)->text());
                Report("caption", box->windowTitle());
                qttest::PressOk(box);
            });
        steps->Start();
        Trigger(main, QStringLiteral("&Configure"));
        Report("steps", QString::number(steps->Done()));
        Trigger(main, QStringLiteral("E&xit"));
    } else {
        Report("error", QStringLiteral("unknown script"));
    }
}

void Schedule() {
    // After InitInstance, inside the program's message loop.
    QTimer::singleShot(0, [] { RunScript(); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Schedule)
