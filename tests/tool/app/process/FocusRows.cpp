// The refusal rows typed on a real keyboard: every key goes through xdotool
// to the X display that the window system reads its keyboard from (under
// Wayland, Weston's window), so the compositor decides which window gets
// it; what the program shows is read from its widgets in between. The rows
// are those of every focus test (RefusalRows.h): the focus on each of the
// four edits and on Go, each field refused in turn.
#include "FocusRows.h"

#include "DialogControls.h"
#include "ExpectedTexts.h"

#include "../RefusalRows.h"
#include "../qt/ModalScript.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <string>

namespace userscript {

namespace {

const QString kTitle = QStringLiteral("BootP Parameters");
const QString kAboutTitle = QString::fromUtf8(expected::kAboutTitle);
constexpr int kWaitMs = 30000;     // only a fault waits this long
constexpr int kKeyWaitMs = 10000;  // for a key's effect; bounded lower, so that the rows go on after a fault
// A key that must change nothing leaves no state to wait for: only this
// short time is given for it to be taken in before the texts are read.
constexpr int kNothingHappensMs = 300;

using Reporter = void (*)(const char*, const QString&);

// Runs a program without this library preloaded while the program goes on
// taking events (a compositor takes a client that stops answering for
// unresponsive, and may keep the keys from it); true when it ended with 0.
bool Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_PRELOAD"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < kWaitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        process.waitForFinished(5);
    }
    const bool ok = process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    if (!ok) {
        const bool running = process.state() != QProcess::NotRunning;
        std::fprintf(stderr, "user script: %s %s failed (%s): %s\n", program.toUtf8().constData(),
                     arguments.join(QLatin1Char(' ')).toUtf8().constData(),
                     running ? "still running" : ("status " + std::to_string(process.exitCode())).c_str(),
                     process.readAllStandardError().trimmed().constData());
    }
    return ok;
}

// Keys typed on the keyboard, e.g. "alt+a" or "Return"; sent when this
// returns.
void Keys(const char* keys) {
    Run(QStringLiteral("xdotool"),
        {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), QString::fromLatin1(keys)});
}

// Keys pressed and held, and released (xdotool keydown, keyup).
void KeysDown(const char* keys) { Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QString::fromLatin1(keys)}); }
void KeysUp(const char* keys) { Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QString::fromLatin1(keys)}); }

// Handles events until `done` or the time is up.
bool WaitFor(const std::function<bool()>& done, int ms = kWaitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

std::string FocusWindowTitle() {
    QWindow* window = QGuiApplication::focusWindow();
    return window ? "\"" + window->title().toStdString() + "\"" : "no window";
}

// Where a key must have no effect: handles events for a short time, since
// nothing that does not happen can be waited for.
void LetNothingHappen() {
    WaitFor([] { return false; }, kNothingHappensMs);
}

// The menu that a key opened, shown on the screen (the compositor has
// mapped it): the keys after it go to its items.
bool MenuShown() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed();
}

focusrows::Texts Texts(QDialog* dialog) {
    focusrows::Texts texts;
    for (int id : focusrows::kEdits)
        if (auto* edit = qobject_cast<QLineEdit*>(Control(dialog, id)))
            texts.emplace_back(id, edit->text().toStdString());
    return texts;
}

class Rows {
public:
    Rows(QMainWindow* main, Reporter report) : m_main(main), m_report(report) {}

    // The compositor gives the main window the keyboard again a moment after
    // a dialog of it is gone; a user types on once it has it.
    bool MainWindowHasTheKeyboard() {
        return Check(WaitFor([&] { return QGuiApplication::focusWindow() == m_main->windowHandle(); }),
                     "the main window does not have the keyboard focus");
    }

    bool Check(bool ok, const std::string& what) {
        if (!ok) m_report("fail", QString::fromStdString(m_where + what));
        return ok;
    }

    // Alt+A, once the menu is shown.
    bool OpenAdminMenu() {
        QMenu* admin = nullptr;
        for (QAction* top : m_main->menuBar()->actions())
            if (top->menu()) admin = top->menu();
        int shown = 0, hidden = 0;
        const auto onShow = QObject::connect(admin, &QMenu::aboutToShow, [&] { ++shown; });
        const auto onHide = QObject::connect(admin, &QMenu::aboutToHide, [&] { ++hidden; });
        // Held until the menu is shown: Weston ends the menu's grab at once
        // when the keys' release has reached it before the menu asked for the
        // grab, which a busy machine makes likely.
        KeysDown("alt+a");
        const bool ok = WaitFor(MenuShown);
        KeysUp("alt+a");
        QObject::disconnect(onShow);
        QObject::disconnect(onHide);
        return Check(ok, "Alt+A showed no menu (it opened " + std::to_string(shown) + " time(s), closed " +
                             std::to_string(hidden) + "; keyboard focus on " + FocusWindowTitle() + ")");
    }

    // Admin > Configure by its keys; the script acts in the dialog's loop.
    bool Configure(qttest::ModalScript& script) {
        MainWindowHasTheKeyboard();
        script.Start();
        OpenAdminMenu();
        Keys("c");
        return Check(WaitFor([&] { return script.Done() == script.Steps() && !qttest::CurrentModal(); }),
                     "the dialog's steps did not all run");
    }

    void Row(const focusrows::FocusAt& focus, const focusrows::Refusal& refusal) {
        m_where = std::string("focus on ") + focus.name + ", " + refusal.field + " refused: ";
        const focusrows::Texts& typed = refusal.texts;
        QPointer<QWidget> answeredBox;
        qttest::ModalScript script;
        script
            .Then(qttest::DialogTitled(kTitle),
                  [&](QWidget* w) {
                      auto* dialog = static_cast<QDialog*>(w);
                      for (const auto& [id, text] : typed)
                          qobject_cast<QLineEdit*>(Control(dialog, id))->setText(QString::fromStdString(text));
                      QWidget* control = Control(dialog, focus.id);
                      control->setFocus(Qt::MouseFocusReason);
                      if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->end(false);
                      Check(WaitFor([&] { return QApplication::focusWidget() == control; }),
                            "the control never had the focus");
                      Keys("Return");
                  })
            .Then(qttest::MessageBoxWithText(QString::fromUtf8(refusal.message)),
                  [&](QWidget* box) {
                      answeredBox = box;
                      QDialog* dialog = nullptr;
                      for (QWidget* top : QApplication::topLevelWidgets())
                          if (top->windowTitle() == kTitle && top->isVisible()) dialog = qobject_cast<QDialog*>(top);
                      if (!Check(dialog != nullptr, "no dialog under the box")) return qttest::PressOk(box);
                      for (QWidget* control : dialog->findChildren<QWidget*>()) {
                          QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
                          Check(control->isEnabled() && !(accessible && accessible->state().disabled),
                                "a control is disabled under the box: " + control->accessibleName().toStdString());
                      }
                      Keys("Z");
                      LetNothingHappen();  // the key must change nothing
                      Check(Texts(dialog) == typed,
                            "a key under the box changed the dialog: " + focusrows::Show(Texts(dialog)));
                      Keys("Return");
                  })
            // The dialog again once the box is gone for good: its loop has
            // returned (the box is deleted then), so the dialog takes input.
            .Then([&](QWidget* w) { return qttest::DialogTitled(kTitle)(w) && answeredBox.isNull(); },
                  [&](QWidget* w) {
                      auto* dialog = static_cast<QDialog*>(w);
                      QWidget* control = Control(dialog, focus.id);
                      Check(WaitFor([&] { return QApplication::focusWidget() == control; }),
                            "after the box the focus is not on the control that had it");
                      Check(Texts(dialog) == typed, "after the box the texts are " + focusrows::Show(Texts(dialog)));
                      Keys("Z");
                      const focusrows::Texts expected = focusrows::TypedInto(typed, focus.id, 'Z');
                      if (!Check(WaitFor([&] { return Texts(dialog) == expected; }, kKeyWaitMs),
                                 "the next key made " + focusrows::Show(Texts(dialog)) + " (keyboard focus on " +
                                     FocusWindowTitle() + ")")) {
                          // Ended without the keyboard, so that the rows go on.
                          QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                          QApplication::sendEvent(dialog, &escape);
                          return;
                      }
                      Keys("Escape");
                  });
        Configure(script);
        ++m_rows;
    }

    int Count() const { return m_rows; }
    void Where(const std::string& where) { m_where = where; }

private:
    QMainWindow* m_main;
    Reporter m_report;
    std::string m_where;
    int m_rows = 0;
};

}  // namespace

void RunFocusRows(QMainWindow* main, Reporter report) {
    Rows rows(main, report);
    rows.MainWindowHasTheKeyboard();

    // The dialog open with a unit typed in: the picture of the screen.
    if (const QByteArray shot = qgetenv("TARVELO_SCREENSHOT"); !shot.isEmpty()) {
        qttest::ModalScript script;
        script.Then(qttest::DialogTitled(kTitle), [&](QWidget* w) {
            auto* dialog = static_cast<QDialog*>(w);
            const typed::Fields example = typed::Example();
            for (const typed::Field& f : typed::kFields)
                qobject_cast<QLineEdit*>(Control(dialog, f.id))->setText(QString::fromStdString(example.*f.text));
            // Shown with the keyboard focus, and drawn with the texts now.
            rows.Check(WaitFor([&] { return QGuiApplication::focusWindow() == dialog->windowHandle(); }),
                       "the dialog never had the keyboard focus");
            dialog->repaint();
            rows.Check(Run(QStringLiteral("import"),
                           {QStringLiteral("-window"), QStringLiteral("root"), QString::fromLocal8Bit(shot)}),
                       "the screenshot failed");
            Keys("Escape");
        });
        rows.Where("screenshot: ");
        rows.Configure(script);
    }

    // TARVELO_FOCUS_ROWS=one: only the focus on the hardware address with
    // that field refused (a compositor that keeps the keys from the dialog
    // after the box, see Row, leaves the later rows to chance).
    if (qgetenv("TARVELO_FOCUS_ROWS") == "one") {
        report("rows_planned", QStringLiteral("1"));
        rows.Row(focusrows::FocusRowOf(IDC_HARDWARE_ADDRESS), focusrows::RefusalRowOf(IDC_HARDWARE_ADDRESS));
    } else {
        report("rows_planned", QString::number(focusrows::kFocusRows.size() * focusrows::kRefusals.size()));
        for (const focusrows::FocusAt& focus : focusrows::kFocusRows)
            for (const focusrows::Refusal& refusal : focusrows::kRefusals) rows.Row(focus, refusal);
    }
    report("rows", QString::number(rows.Count()));

    // After all those boxes the main window has the focus: F1 works.
    rows.Where("after the rows: ");
    rows.MainWindowHasTheKeyboard();
    bool aboutSeen = false;
    qttest::ModalScript about;
    about.Then(qttest::DialogTitled(kAboutTitle), [&](QWidget* box) {
        aboutSeen = true;
        // Once the compositor has given it the keyboard.
        rows.Check(WaitFor([&] { return QGuiApplication::focusWindow() == box->windowHandle(); }),
                   "the About box never had the keyboard focus");
        Keys("Escape");
    });
    about.Start();
    Keys("F1");
    rows.Check(WaitFor([&] { return about.Done() == 1 && !qttest::CurrentModal(); }) && aboutSeen,
               "F1 after the rows opened no About box");

    report("focus", QStringLiteral("done"));
    rows.Where("after the About box: ");
    rows.MainWindowHasTheKeyboard();
    rows.OpenAdminMenu();
    // Exit may destroy the main window while the keys are being delivered:
    // from here on it is reached only through a guarded pointer.
    const QPointer<QMainWindow> window(main);
    Keys("x");
    if (!window) return;  // the program is ending, as it should
    // Where the keys went nowhere, Exit by the menu, so that the program
    // still ends (and the failure is named).
    QTimer::singleShot(kWaitMs, window.data(), [main = window.data(), report] {
        report("fail", QStringLiteral("Admin > Exit by its keys did not end the program"));
        for (QAction* top : main->menuBar()->actions())
            if (top->menu())
                for (QAction* action : top->menu()->actions())
                    if (action->text() == QStringLiteral("E&xit")) action->trigger();
    });
}

}  // namespace userscript
