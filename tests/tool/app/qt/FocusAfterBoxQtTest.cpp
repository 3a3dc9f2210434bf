// The keyboard focus around the boxes of the real Qt window system, with the
// input given to the windows as the window system gives it (QTest on the
// QWindow, so Qt's modality applies as to a user's keys and clicks):
// - a refusal box over "BootP Parameters", for the focus on each of the four
//   edits and on Go and each field refused in turn: while the box is open the
//   dialog takes no key and no click yet none of its controls is disabled;
//   after it the same control has the focus, every edit holds its text, and
//   the next key goes to that control;
// - the main window after the About box and after the command boxes: it is
//   the focus window again, and F1 works without a click.
// Run on the offscreen platform and on a real X server, bare and under a
// window manager (tests/tool/app/CMakeLists.txt).
#include "ExpectedTexts.h"
#include "QtShellFixture.h"

#include "../RefusalRows.h"

#include <QAccessible>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include <functional>
#include <string>

namespace {

using qttest::DialogTitled;
using qttest::MessageBoxWithText;
using qttest::ModalScript;
using qttest::QtShell;

const QString kTitle = QStringLiteral("BootP Parameters");
const QString kAboutTitle = QString::fromUtf8(expected::kAboutTitle);
using focusrows::kEdits;
using focusrows::Show;
using focusrows::Texts;

QWidget* Control(int id) { return fw::qt::ControlOf(theParamsDialog.m_hWnd, id); }
QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(Control(id)); }

Texts EditTexts() {
    Texts texts;
    for (int id : kEdits) texts.emplace_back(id, Edit(id) ? Edit(id)->text().toStdString() : "<gone>");
    return texts;
}

std::string Describe(QWidget* widget) {
    if (!widget) return "none";
    return std::string(widget->metaObject()->className()) + " \"" + widget->accessibleName().toStdString() + "\"";
}

bool ShownDisabled(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return !control->isEnabled() || (accessible && accessible->state().disabled);
}

bool WaitForFocusWindow(QWidget* window) {
    return QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
}

ModalScript::Match DialogTakingInput() {
    return [](QWidget* w) { return DialogTitled(kTitle)(w) && fw::testing::IsWindowEnabled(theParamsDialog.m_hWnd); };
}

// What the dialog shows and does while the box is open.
struct UnderTheBox {
    bool seen = false;
    bool dialogTakesInput = true;  // the core's record of the dialog
    std::vector<std::string> shownDisabled;
    int buttonPresses = 0;
    Texts textsAfterInput;
    bool dialogOpenAfterInput = false;
};

// What the dialog has once the box is gone.
struct AfterTheBox {
    bool seen = false;
    bool sameControl = false;
    std::string focus;
    Texts texts, textsAfterKey;
    bool endedByEscape = false;
};

// The main window as a user starts with it: active (a click on it where no
// window manager activates it). The sockets layer's start is refused before
// each row, so that not even a row gone wrong can send.
class FocusAfterBox : public QtShell {
protected:
    void SetUp() override {
        QtShell::SetUp();
        if (HasFatalFailure()) return;
        frame->activateWindow();
        ASSERT_TRUE(WaitForFocusWindow(frame));
    }
};

TEST_F(FocusAfterBox, RefusalBoxKeepsTheDialogsFocusAndTexts) {
    for (const focusrows::FocusAt& focus : focusrows::kFocusRows) {
        for (const focusrows::Refusal& refusal : focusrows::kRefusals) {
            SCOPED_TRACE(std::string("focus on ") + focus.name + ", " + refusal.field + " refused");
            RefuseSocketsStart();
            const Texts& typed = refusal.texts;
            std::string focusBefore;
            UnderTheBox under;
            AfterTheBox after;

            ModalScript script;
            script
                .Then(DialogTitled(kTitle),
                      [&](QWidget* dialog) {
                          for (const auto& [id, text] : typed) Edit(id)->setText(QString::fromStdString(text));
                          // As a click at the end of the text would leave it.
                          Control(focus.id)->setFocus(Qt::MouseFocusReason);
                          if (QLineEdit* edit = Edit(focus.id)) edit->end(false);
                          (void)QTest::qWaitFor([&] { return QApplication::focusWidget() == Control(focus.id); });
                          focusBefore = Describe(QApplication::focusWidget());
                          // Enter: Go, or the default button Go from an edit.
                          QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
                      })
                .Then(MessageBoxWithText(QString::fromUtf8(refusal.message)),
                      [&](QWidget* box) {
                          under.seen = true;
                          HWND dialogWindow = theParamsDialog.m_hWnd;
                          QWidget* dialog = fw::qt::WidgetOf(dialogWindow);
                          under.dialogTakesInput = fw::testing::IsWindowEnabled(dialogWindow);
                          for (QWidget* control : dialog->findChildren<QWidget*>())
                              if (ShownDisabled(control)) under.shownDisabled.push_back(Describe(control));
                          std::vector<QMetaObject::Connection> presses;
                          for (QPushButton* button : dialog->findChildren<QPushButton*>())
                              presses.push_back(
                                  QObject::connect(button, &QPushButton::pressed, [&] { ++under.buttonPresses; }));
                          // A user's keys and clicks on the dialog: a letter,
                          // Escape, a click on Cancel. None reaches it.
                          QTest::keyClick(dialog->windowHandle(), 'Z');
                          QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
                          QWidget* cancel = Control(IDCANCEL);
                          QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                                            cancel->mapTo(dialog, cancel->rect().center()));
                          for (const auto& connection : presses) QObject::disconnect(connection);
                          under.textsAfterInput = EditTexts();
                          under.dialogOpenAfterInput = fw::backend::IsWindow(dialogWindow);
                          // Enter on the box: its OK button.
                          QTest::keyClick(box->windowHandle(), Qt::Key_Return);
                      })
                // The dialog again, once it takes input: the box's loop may
                // still run for a moment after the box has gone.
                .Then(DialogTakingInput(), [&](QWidget* dialog) {
                    after.seen = true;
                    after.sameControl =
                        QTest::qWaitFor([&] { return QApplication::focusWidget() == Control(focus.id); });
                    after.focus = Describe(QApplication::focusWidget());
                    after.texts = EditTexts();
                    // The next key goes where the focus is.
                    QTest::keyClick(dialog->windowHandle(), 'Z');
                    after.textsAfterKey = EditTexts();
                    QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
                    after.endedByEscape = !dialog->isVisible();
                    if (!after.endedByEscape) theParamsDialog.EndDialog(IDCANCEL);
                });
            Trigger(QStringLiteral("&Configure"), script);

            ASSERT_TRUE(under.seen);
            EXPECT_FALSE(under.dialogTakesInput);
            EXPECT_EQ(under.shownDisabled, std::vector<std::string>{});
            EXPECT_EQ(under.buttonPresses, 0);
            EXPECT_EQ(Show(under.textsAfterInput), Show(typed));
            EXPECT_TRUE(under.dialogOpenAfterInput);

            ASSERT_TRUE(after.seen);
            EXPECT_TRUE(after.sameControl) << "before the box: " << focusBefore << "; after it: " << after.focus;
            EXPECT_EQ(Show(after.texts), Show(typed));
            EXPECT_TRUE(after.endedByEscape);
            EXPECT_EQ(Show(after.textsAfterKey), Show(focusrows::TypedInto(typed, focus.id, 'Z')));

            EXPECT_EQ(theParamsDialog.m_bAccepted, 0);
            EXPECT_TRUE(ws::testing::CallLog().empty());
            ASSERT_TRUE(WaitForFocusWindow(frame)) << "the main window did not get the focus back";
        }
    }
}

// F1 in the main window, as a key of the window system: the About box opens
// only while the main window has the focus.
bool F1OpensTheAboutBox(QMainWindow* frame) {
    bool opened = false;
    ModalScript script;
    script.Then(DialogTitled(kAboutTitle), [&](QWidget* about) {
        opened = true;
        QTest::keyClick(about->windowHandle(), Qt::Key_Escape);
    });
    script.Start();
    QTest::keyClick(frame->windowHandle(), Qt::Key_F1);
    return opened && !script.GaveUp();
}

void PressEnterOnBox(QWidget* box) { QTest::keyClick(box->windowHandle(), Qt::Key_Return); }

// After the About box and after each command's boxes, the main window has
// the focus again: F1 opens the About box without a click.
TEST_F(FocusAfterBox, MainWindowHasTheFocusAgainAfterEachBox) {
    struct Row {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Row> rows = {
        {"About box by F1",
         [this] {
             ModalScript script;
             script.Then(DialogTitled(kAboutTitle),
                         [](QWidget* about) { QTest::keyClick(about->windowHandle(), Qt::Key_Return); });
             script.Start();
             QTest::keyClick(frame->windowHandle(), Qt::Key_F1);
             EXPECT_EQ(script.Done(), 1);
         }},
        {"Configure accepted, its start-up failure boxes",
         [this] {
             ModalScript script;
             script
                 .Then(DialogTitled(kTitle),
                       [](QWidget* dialog) {
                           for (const typed::Field& f : typed::kFields)
                               Edit(f.id)->setText(QString::fromStdString(focusrows::kAccepted.*f.text));
                           QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
                       })
                 .Then(qttest::AnyMessageBox(), PressEnterOnBox)
                 .Then(qttest::AnyMessageBox(), PressEnterOnBox);
             Trigger(QStringLiteral("&Configure"), script);
             EXPECT_EQ(theParamsDialog.m_bAccepted, 1);
         }},
        {"Verify, its start-up failure boxes",
         [this] {
             ModalScript script;
             // The start's two boxes, then the result after the wait.
             script.Then(qttest::AnyMessageBox(), PressEnterOnBox)
                 .Then(qttest::AnyMessageBox(), PressEnterOnBox)
                 .Then(qttest::AnyMessageBox(), PressEnterOnBox);
             Trigger(QStringLiteral("&Verify"), script);
         }},
        {"Configure cancelled",
         [this] {
             ModalScript script;
             script.Then(DialogTitled(kTitle),
                         [](QWidget* dialog) { QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape); });
             Trigger(QStringLiteral("&Configure"), script);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefuseSocketsStart();
        row.run();
        EXPECT_EQ(qttest::CurrentModal(), nullptr);
        EXPECT_TRUE(WaitForFocusWindow(frame)) << "the main window did not get the focus back";
        EXPECT_TRUE(F1OpensTheAboutBox(frame)) << "F1 after the box did nothing";
        EXPECT_TRUE(WaitForFocusWindow(frame));
        ws::testing::ClearFailures();
    }
}

}  // namespace
