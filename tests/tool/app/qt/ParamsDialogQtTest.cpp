// The "BootP Parameters" dialog on the Qt window system, driven with keys,
// clicks and the clipboard as its user drives it.
#include "DialogFields.h"
#include "ExpectedTexts.h"
#include "QtShellFixture.h"

#include "res/Resource.h"

#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <string>

namespace {

using qttest::AnyMessageBox;
using qttest::DialogTitled;
using qttest::MessageBoxWithText;
using qttest::ModalScript;
using qttest::PressOk;
using qttest::QtShell;

const QString kTitle = QStringLiteral("BootP Parameters");
using typed::kFields;

QWidget* Control(int id) { return fw::qt::ControlOf(theParamsDialog.m_hWnd, id); }
QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(Control(id)); }
QPushButton* Button(int id) { return qobject_cast<QPushButton*>(Control(id)); }

// The name the framework gives the application: the executable's file name
// without directory and extension.
QString ExecutableName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

void TypeFields(const typed::Fields& fields) {
    for (const typed::Field& f : kFields) QTest::keyClicks(Edit(f.id), QString::fromStdString(fields.*f.text));
}

// The example unit on this machine: Verify asks 127.0.0.1.
void TypeGoodFields() {
    TypeFields(typed::Example().With(&typed::Fields::ip, "127.0.0.1").With(&typed::Fields::gateway, "127.0.0.2"));
}

TEST_F(QtShell, ControlsInTabOrderWithTheirTexts) {
    ModalScript script;
    script.Then(DialogTitled(kTitle), [&](QWidget* w) {
        // The tab order: the edits in screen order, Go, Cancel.
        std::vector<QWidget*> order;
        QWidget* first = Control(IDC_IP_ADDRESS);
        ASSERT_NE(first, nullptr);
        QWidget* current = first;
        do {
            if (current->focusPolicy() & Qt::TabFocus && current->isVisibleTo(w)) order.push_back(current);
            current = current->nextInFocusChain();
        } while (current && current != first && order.size() < 20);
        std::vector<QWidget*> expected;
        for (const typed::Field& f : kFields) expected.push_back(Control(f.id));
        expected.insert(expected.end(), {Control(IDOK), Control(IDCANCEL)});
        EXPECT_EQ(order, expected);

        EXPECT_EQ(Button(IDOK)->text(), QStringLiteral("Go"));
        EXPECT_TRUE(Button(IDOK)->isDefault());
        EXPECT_EQ(Button(IDCANCEL)->text(), QStringLiteral("Cancel"));
        EXPECT_FALSE(Button(IDCANCEL)->isDefault());

        QStringList labels;
        for (QLabel* label : w->findChildren<QLabel*>()) labels << label->text();
        QStringList expectedLabels;
        for (const typed::Field& f : kFields) {
            expectedLabels << QString::fromUtf8(f.label);
            EXPECT_EQ(Edit(f.id)->accessibleName(), QString::fromUtf8(f.label));
            EXPECT_TRUE(Edit(f.id)->text().isEmpty()) << f.name;
        }
        EXPECT_EQ(labels, expectedLabels);

        EXPECT_EQ(w->focusWidget(), Control(IDC_IP_ADDRESS));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    Trigger(QStringLiteral("&Configure"), script);
    EXPECT_TRUE(ws::testing::CallLog().empty());
}

// Typing the four fields and Enter acts as Go: the dialog closes accepted
// and the broadcast starts (its start is refused here, so its two boxes
// follow). The boxes have no owner and bear the executable's name; while
// they are open nothing of the main window works.
TEST_F(QtShell, TypingAndEnterActAsGo) {
    RefuseSocketsStart();
    QStringList boxTexts, boxTitles;
    auto whileBoxOpen = [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        boxTexts << box->text();
        boxTitles << box->windowTitle();
        EXPECT_FALSE(fw::testing::IsWindowEnabled(window));
        AdminAction(QStringLiteral("&Verify"))->trigger();
        AdminAction(QStringLiteral("E&xit"))->trigger();
        frame->close();
        EXPECT_NE(theApp.m_pMainWnd, nullptr);
        PressOk(box);
    };
    ModalScript script;
    script
        .Then(DialogTitled(kTitle),
              [&](QWidget*) {
                  TypeGoodFields();
                  QTest::keyClick(Edit(IDC_HARDWARE_ADDRESS), Qt::Key_Return);
              })
        .Then(AnyMessageBox(), whileBoxOpen)
        .Then(AnyMessageBox(), whileBoxOpen);
    Trigger(QStringLiteral("&Configure"), script);

    EXPECT_EQ(theParamsDialog.m_bAccepted, 1);
    EXPECT_EQ(theParamsDialog.m_strHardwareAddress, "02:54:56:0a:0b:0c");
    ASSERT_EQ(boxTexts.size(), 2);
    EXPECT_EQ(boxTexts[0], QString::fromUtf8(expected::kWsaStartupFailed));
    EXPECT_EQ(boxTitles, (QStringList{ExecutableName(), ExecutableName()}));
    EXPECT_NE(ExecutableName(), QStringLiteral("Tarvelo"));
    const auto calls = ws::testing::CallSequence();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), ws::testing::Call::WSAStartup), 1);
    ASSERT_NE(theApp.m_pMainWnd, nullptr);
}

TEST_F(QtShell, EscapeCloseBoxAndCancelButtonCancel) {
    const std::vector<std::function<void(QWidget*)>> cancels = {
        [](QWidget*) { QTest::keyClick(Edit(IDC_SUBNET_MASK), Qt::Key_Escape); },
        [](QWidget* w) { w->close(); },
        [](QWidget*) { Button(IDCANCEL)->click(); },
    };
    for (std::size_t k = 0; k < cancels.size(); ++k) {
        SCOPED_TRACE(k);
        ModalScript script;
        script.Then(DialogTitled(kTitle), [&](QWidget* w) {
            TypeGoodFields();
            cancels[k](w);
        });
        Trigger(QStringLiteral("&Configure"), script);
        EXPECT_EQ(theParamsDialog.m_bAccepted, 0);
        EXPECT_EQ(qttest::CurrentModal(), nullptr);
    }
    EXPECT_TRUE(ws::testing::CallLog().empty());
}

// A refused field: its one box, owned by the dialog, with the executable's
// name; the dialog stays open with what was typed.
TEST_F(QtShell, RefusedFieldShowsItsBoxOverTheDialog) {
    QString text, title;
    QWidget* boxParent = nullptr;
    ModalScript script;
    script
        .Then(DialogTitled(kTitle),
              [&](QWidget* w) {
                  TypeFields(typed::Example().With(&typed::Fields::hardware, "00:11:22:33:44:55"));
                  QTest::mouseClick(Button(IDOK), Qt::LeftButton);
                  EXPECT_TRUE(w->isVisible());
                  EXPECT_EQ(Edit(IDC_HARDWARE_ADDRESS)->text(), QStringLiteral("00:11:22:33:44:55"));
                  QTest::keyClick(w, Qt::Key_Escape);
              })
        .Then(MessageBoxWithText(QString::fromUtf8(expected::kInvalidHardwareAddress)), [&](QWidget* w) {
            text = qobject_cast<QMessageBox*>(w)->text();
            title = w->windowTitle();
            boxParent = w->parentWidget();
            PressOk(w);
        });
    Trigger(QStringLiteral("&Configure"), script);
    EXPECT_EQ(text, QString::fromUtf8(expected::kInvalidHardwareAddress));
    EXPECT_EQ(title, ExecutableName());
    EXPECT_NE(boxParent, nullptr);
    EXPECT_EQ(theParamsDialog.m_bAccepted, 0);
}

// Pasted texts of 300 characters: the edit holds them whole, Go judges the
// first 255.
TEST_F(QtShell, PastedLongTextIsJudgedAsItsFirst255) {
    RefuseSocketsStart();
    const QString validCut = QStringLiteral("1.2.3.") + QString(249, QLatin1Char('0')) + QString(45, QLatin1Char('x'));
    ASSERT_EQ(validCut.size(), 300);
    ModalScript script;
    script
        .Then(DialogTitled(kTitle),
              [&](QWidget*) {
                  TypeFields(typed::Example().With(&typed::Fields::ip, ""));
                  QApplication::clipboard()->setText(validCut);
                  Edit(IDC_IP_ADDRESS)->setFocus();
                  QTest::keyClick(Edit(IDC_IP_ADDRESS), Qt::Key_V, Qt::ControlModifier);
                  EXPECT_EQ(Edit(IDC_IP_ADDRESS)->text(), validCut);
                  QTest::keyClick(Edit(IDC_IP_ADDRESS), Qt::Key_Return);
              })
        .Then(AnyMessageBox(), PressOk)
        .Then(AnyMessageBox(), PressOk);
    Trigger(QStringLiteral("&Configure"), script);
    EXPECT_EQ(theParamsDialog.m_bAccepted, 1);
    EXPECT_EQ(theParamsDialog.m_strIpAddress.GetLength(), 255);
    EXPECT_EQ(QString::fromStdString(theParamsDialog.m_strIpAddress.Str()), validCut.left(255));
}

// Reopened after an accepted run: four empty fields and the focus on the
// first; Go needs all four again.
TEST_F(QtShell, ReopenedDialogShowsFourEmptyFields) {
    RefuseSocketsStart();
    ModalScript first;
    first
        .Then(DialogTitled(kTitle),
              [](QWidget*) {
                  TypeGoodFields();
                  Button(IDOK)->click();
              })
        .Then(AnyMessageBox(), PressOk)
        .Then(AnyMessageBox(), PressOk);
    Trigger(QStringLiteral("&Configure"), first);
    ASSERT_EQ(theParamsDialog.m_bAccepted, 1);

    ModalScript again;
    again
        .Then(DialogTitled(kTitle),
              [](QWidget* w) {
                  for (const typed::Field& f : kFields) EXPECT_TRUE(Edit(f.id)->text().isEmpty()) << f.name;
                  EXPECT_EQ(w->focusWidget(), Control(IDC_IP_ADDRESS));
                  Button(IDOK)->click();
                  EXPECT_TRUE(w->isVisible());
                  w->close();
              })
        .Then(MessageBoxWithText(QString::fromUtf8(expected::kInvalidIpAddress)), PressOk);
    Trigger(QStringLiteral("&Configure"), again);
    EXPECT_EQ(theParamsDialog.m_bAccepted, 0);
}

}  // namespace
