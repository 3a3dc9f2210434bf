// Dialogs and message boxes on the Qt backend: controls from the template in
// tab order and dialog-unit geometry, Enter, Escape and the close box, the
// owner taking no input while open yet keeping its look, Qt's modal window
// while open, and the message box's look.
#include "QtFixture.h"

#include <framework/backend/DialogLayout.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <climits>

namespace fwtest {
namespace {

using QtDialogTest = QtTest;

QDialog* DialogWidget(HWND dialog) { return qobject_cast<QDialog*>(fw::qt::WidgetOf(dialog)); }

template <class T>
T* Control(HWND dialog, int id) {
    return qobject_cast<T*>(fw::qt::ControlOf(dialog, id));
}

TEST_F(QtDialogTest, ControlsFollowTheTemplateInTabOrder) {
    WhenModalOpens([] {
        HWND dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        QDialog* widget = DialogWidget(dialog);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->windowTitle(), "Test Form");
        EXPECT_TRUE(widget->isModal());

        auto* name = Control<QLineEdit>(dialog, kEditName);
        auto* place = Control<QLineEdit>(dialog, kEditPlace);
        auto* go = Control<QPushButton>(dialog, IDOK);
        auto* cancel = Control<QPushButton>(dialog, IDCANCEL);
        ASSERT_TRUE(name && place && go && cancel);
        EXPECT_EQ(name->text(), "");
        EXPECT_EQ(go->text(), "Go");
        EXPECT_EQ(cancel->text(), "Cancel");
        EXPECT_TRUE(go->isDefault());
        EXPECT_FALSE(cancel->isDefault());
        EXPECT_EQ(name->maxLength(), INT_MAX);

        // Focus starts on the first tab stop; Tab walks the template order.
        EXPECT_EQ(widget->focusWidget(), name);
        std::vector<QWidget*> order;
        QWidget* w = name;
        do {
            if (w->focusPolicy() & Qt::TabFocus) order.push_back(w);
            w = w->nextInFocusChain();
        } while (w != name && order.size() < 10);
        EXPECT_EQ(order, (std::vector<QWidget*>{name, place, go, cancel}));

        std::vector<QString> labels;
        for (QLabel* label : widget->findChildren<QLabel*>()) labels.push_back(label->text());
        EXPECT_EQ(labels, (std::vector<QString>{"Name:", "&Place:", "Fill both"}));
        QTest::keyClick(name, Qt::Key_Escape);
    });
    TestFormDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(QtDialogTest, GeometryIsInDialogUnitsOfTheDialogFont) {
    WhenModalOpens([] {
        HWND dialog = OpenDialog();
        QDialog* widget = DialogWidget(dialog);
        ASSERT_NE(widget, nullptr);
        // "MS Sans Serif" 8 points stands for the system's sans-serif face.
        QFontInfo info(widget->font());
        EXPECT_EQ(info.family(), QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
        EXPECT_EQ(widget->font().pointSize(), 8);

        QFontMetrics metrics(widget->font());
        const fw::backend::DialogBaseUnits base{fw::backend::AverageCharWidth(metrics.horizontalAdvance(
                                                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
                                                metrics.ascent() + metrics.descent()};
        const DialogTemplate& form = FormTemplate();
        QWidget* client = fw::qt::ClientOf(dialog);
        EXPECT_EQ(client->size(), QSize(fw::backend::DialogUnitsToPixelsX(form.cx, base),
                                        fw::backend::DialogUnitsToPixelsY(form.cy, base)));
        EXPECT_EQ(widget->size(), client->size());
        for (const DialogItemTemplate& item : form.items) {
            if (item.id == -1) continue;
            auto pixels = fw::backend::DialogItemPixels(item, base);
            EXPECT_EQ(fw::qt::ControlOf(dialog, item.id)->geometry(),
                      QRect(pixels.x, pixels.y, pixels.width, pixels.height))
                << "control " << item.id;
        }
        // Go at x 150, Cancel at x 151 dialog units: one unit apart.
        EXPECT_EQ(Control<QPushButton>(dialog, IDCANCEL)->x() - Control<QPushButton>(dialog, IDOK)->x(),
                  fw::backend::DialogUnitsToPixelsX(151, base) - fw::backend::DialogUnitsToPixelsX(150, base));
        QTest::keyClick(widget, Qt::Key_Escape);
    });
    TestFormDialog dialog;
    dialog.DoModal();
}

TEST_F(QtDialogTest, EachEditIsNamedByTheStaticBesideIt) {
    WhenModalOpens([] {
        HWND dialog = OpenDialog();
        EXPECT_EQ(Control<QLineEdit>(dialog, kEditName)->accessibleName(), "Name:");
        EXPECT_EQ(Control<QLineEdit>(dialog, kEditPlace)->accessibleName(), "Place:");
        EXPECT_EQ(Control<QPushButton>(dialog, IDOK)->accessibleName(), "");
        QTest::keyClick(DialogWidget(dialog), Qt::Key_Escape);
    });
    TestFormDialog dialog;
    dialog.DoModal();
}

TEST_F(QtDialogTest, EnterPressesTheDefaultButton) {
    WhenModalOpens([] {
        HWND dialog = OpenDialog();
        auto* name = Control<QLineEdit>(dialog, kEditName);
        QTest::keyClicks(name, "ok");
        QTest::keyClick(Control<QLineEdit>(dialog, kEditPlace), Qt::Key_Return);
    });
    TestFormDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.lastName, "ok");
    EXPECT_EQ(Trace(), std::vector<std::string>{"form:go"});
}

TEST_F(QtDialogTest, EscapeCloseBoxAndCancelButtonSendIdcancel) {
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
    };
    const Case cases[] = {
        {"Escape", [](HWND d) { QTest::keyClick(Control<QLineEdit>(d, kEditName), Qt::Key_Escape); }},
        {"close box", [](HWND d) { DialogWidget(d)->close(); }},
        {"Cancel button", [](HWND d) { Control<QPushButton>(d, IDCANCEL)->click(); }},
    };
    for (const Case& c : cases) {
        Trace().clear();
        WhenModalOpens([&] { c.act(OpenDialog()); });
        TestFormDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.name;
        EXPECT_EQ(Trace(), std::vector<std::string>{"form:cancel"}) << c.name;
    }
}

// The owner takes no input while the dialog is open, and keeps its look: its
// menu bar is not greyed.
TEST_F(QtDialogTest, OwnerIsTheMainWindowDisabledWhileOpen) {
    TestApp app;
    auto* frame = new TestFrame;
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    QMainWindow* mainWidget = MainWindowOf(*frame);
    HWND mainWindow = frame->m_hWnd;
    WhenModalOpens([&] {
        HWND dialog = OpenDialog();
        QDialog* widget = DialogWidget(dialog);
        EXPECT_EQ(widget->parentWidget(), mainWidget);
        EXPECT_EQ(widget->windowModality(), Qt::WindowModal);
        EXPECT_FALSE(fw::testing::IsWindowEnabled(mainWindow));
        EXPECT_TRUE(mainWidget->menuBar()->isEnabled());
        mainWidget->close();  // refused while the dialog is open
        EXPECT_TRUE(fw::backend::IsWindow(mainWindow));
        EXPECT_TRUE(Control<QLineEdit>(dialog, kEditName)->isEnabled());
        QTest::keyClick(widget, Qt::Key_Escape);
    });
    TestFormDialog dialog;
    dialog.DoModal();
    ASSERT_TRUE(fw::backend::IsWindow(mainWindow));
    EXPECT_TRUE(fw::testing::IsWindowEnabled(mainWindow));
    EXPECT_TRUE(mainWidget->menuBar()->isEnabled());
    app.m_pMainWnd = nullptr;
}

// What Qt reports as its modal window now.
struct ModalSeen {
    QWidget* widget = nullptr;
    bool windowMatches = false;  // QGuiApplication::modalWindow() is the widget's window
    Qt::WindowModality modality = Qt::NonModal;
};

ModalSeen SeeModal() {
    ModalSeen seen;
    seen.widget = QApplication::activeModalWidget();
    if (seen.widget) {
        seen.windowMatches = QGuiApplication::modalWindow() == seen.widget->windowHandle();
        seen.modality = seen.widget->windowModality();
    }
    return seen;
}

// While DoModal runs, the dialog is Qt's modal window (so the window manager
// is told it is modal), modal to its owner; a box it opens takes over, and
// gives the place back when it goes.
TEST_F(QtDialogTest, OpenDialogThenItsBoxAreQtsModalWindow) {
    TestApp app;
    auto* frame = new TestFrame;
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    QWidget* dialogWidget = nullptr;
    ModalSeen inDialog, inBox, afterBox;
    bool boxSeen = false, boxOwnedByDialog = false;
    std::vector<std::string> traceUnderBox{"not run"};
    WhenModalOpens([&] {
        HWND dialog = OpenDialog();
        dialogWidget = DialogWidget(dialog);
        inDialog = SeeModal();
        WhenModalOpens([&] {
            inBox = SeeModal();
            auto* box = qobject_cast<QMessageBox*>(inBox.widget);
            ASSERT_NE(box, nullptr);
            boxSeen = true;
            boxOwnedByDialog = box->parentWidget() == dialogWidget;
            Trace().clear();
            dialogWidget->close();  // the close box of the blocked dialog: refused
            traceUnderBox = Trace();
            box->button(QMessageBox::Ok)->click();
        });
        Control<QPushButton>(dialog, IDOK)->click();  // an empty name: refused in a box
        afterBox = SeeModal();
        QTest::keyClick(dialogWidget, Qt::Key_Escape);
    });
    TestFormDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    ASSERT_NE(dialogWidget, nullptr);
    EXPECT_EQ(inDialog.widget, dialogWidget);
    EXPECT_TRUE(inDialog.windowMatches);
    EXPECT_EQ(inDialog.modality, Qt::WindowModal);
    EXPECT_TRUE(boxSeen);
    EXPECT_TRUE(boxOwnedByDialog);
    EXPECT_TRUE(inBox.windowMatches);
    EXPECT_EQ(inBox.modality, Qt::WindowModal);
    EXPECT_EQ(traceUnderBox, std::vector<std::string>{});
    EXPECT_EQ(afterBox.widget, dialogWidget);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    app.m_pMainWnd = nullptr;
}

// A dialog without an owner blocks no other window, in the core and in Qt
// alike, and is still Qt's modal window.
TEST_F(QtDialogTest, OwnerlessDialogIsModalYetBlocksNoOtherWindow) {
    auto* frame = new TestFrame;
    frame->ShowWindow(SW_SHOW);
    QMainWindow* frameWidget = MainWindowOf(*frame);
    HWND frameWindow = frame->m_hWnd;
    ModalSeen seen;
    QWidget* dialogWidget = nullptr;
    bool frameEnabled = false, frameClosed = false;
    WhenModalOpens([&] {
        dialogWidget = DialogWidget(OpenDialog());
        seen = SeeModal();
        frameEnabled = fw::testing::IsWindowEnabled(frameWindow);
        frameWidget->close();  // the frame's close box: closes it
        frameClosed = !fw::backend::IsWindow(frameWindow);
        QTest::keyClick(dialogWidget, Qt::Key_Escape);
    });
    TestFormDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_NE(dialogWidget, nullptr);
    EXPECT_EQ(dialogWidget->parentWidget(), nullptr);
    EXPECT_EQ(seen.widget, dialogWidget);
    EXPECT_TRUE(seen.windowMatches);
    EXPECT_TRUE(frameEnabled);
    EXPECT_TRUE(frameClosed);
}

// A dialog disabled with no modal window over it (EnableWindow(FALSE)) takes
// no key and no click, yet nothing of it is greyed; enabled again, it takes
// them.
TEST_F(QtDialogTest, DisabledDialogTakesNoInputYetKeepsItsLook) {
    int clicks = 0;
    QString whileDisabled, whenEnabled;
    bool editEnabled = false;
    WhenModalOpens([&] {
        HWND dialog = OpenDialog();
        auto* name = Control<QLineEdit>(dialog, kEditName);
        auto* cancel = Control<QPushButton>(dialog, IDCANCEL);
        QObject::connect(cancel, &QPushButton::pressed, [&] { ++clicks; });
        dialog->object->EnableWindow(FALSE);
        QTest::keyClicks(name, "abc");
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_Escape);
        whileDisabled = name->text();
        editEnabled = name->isEnabled() && cancel->isEnabled() && fw::qt::ClientOf(dialog)->isEnabled();
        dialog->object->EnableWindow(TRUE);
        QTest::keyClicks(name, "xy");
        whenEnabled = name->text();
        QTest::keyClick(name, Qt::Key_Escape);
    });
    TestFormDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(whileDisabled, "");
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(editEnabled);
    EXPECT_EQ(whenEnabled, "xy");
}

TEST_F(QtDialogTest, LongTextIsReadAs255Bytes) {
    WhenModalOpens([] {
        HWND dialog = OpenDialog();
        Control<QLineEdit>(dialog, kEditName)->setText(QString(300, QLatin1Char('x')));
        CString read;
        EXPECT_EQ(dialog->object->GetDlgItemText(kEditName, read), 255);
        QTest::keyClick(DialogWidget(dialog), Qt::Key_Escape);
    });
    TestFormDialog dialog;
    dialog.DoModal();
}

TEST_F(QtDialogTest, RefusedGoShowsAPlainBoxOwnedByTheDialog) {
    fw::testing::SetApplicationName("Test Program");
    QString title, text;
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::Critical;
    bool okHasGlyph = true;
    bool dialogContentEnabled = false;
    bool dialogTakesInput = true;
    bool parentIsDialog = false;
    WhenModalOpens([&] {
        HWND dialog = OpenDialog();
        Control<QLineEdit>(dialog, kEditName)->setText("<b>bad</b>");
        WhenModalOpens([&, dialog] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = int(box->buttons().size());
            okHasGlyph = !box->button(QMessageBox::Ok)->icon().isNull();
            parentIsDialog = box->parentWidget() == DialogWidget(dialog);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            dialogContentEnabled =
                fw::qt::ClientOf(dialog)->isEnabled() && Control<QLineEdit>(dialog, kEditName)->isEnabled();
            dialogTakesInput = fw::testing::IsWindowEnabled(dialog);
            box->button(QMessageBox::Ok)->click();
        });
        Control<QPushButton>(dialog, IDOK)->click();
        EXPECT_NE(OpenDialog(), nullptr);  // still open after the refusal
        EXPECT_TRUE(fw::qt::ClientOf(dialog)->isEnabled());
        QTest::keyClick(DialogWidget(dialog), Qt::Key_Escape);
    });
    TestFormDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(title, "Test Program");
    EXPECT_EQ(text, "Name refused");
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons, 1);
    EXPECT_FALSE(okHasGlyph);
    EXPECT_TRUE(parentIsDialog);
    // Blocked by the box, not greyed.
    EXPECT_FALSE(dialogTakesInput);
    EXPECT_TRUE(dialogContentEnabled);
}

TEST_F(QtDialogTest, OwnerlessBoxBlocksEveryWindow) {
    auto* frame = new TestFrame;
    frame->ShowWindow(SW_SHOW);
    QMainWindow* mainWidget = MainWindowOf(*frame);
    HWND mainWindow = frame->m_hWnd;
    bool menuEnabled = false, frameTakesInput = true;
    WhenModalOpens([&] {
        const ModalSeen seen = SeeModal();
        auto* box = qobject_cast<QMessageBox*>(seen.widget);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(seen.windowMatches);
        EXPECT_EQ(seen.modality, Qt::ApplicationModal);  // task-modal: every window
        EXPECT_EQ(box->parentWidget(), nullptr);
        menuEnabled = mainWidget->menuBar()->isEnabled();
        frameTakesInput = fw::testing::IsWindowEnabled(mainWindow);
        mainWidget->close();
        EXPECT_TRUE(fw::backend::IsWindow(mainWindow));
        box->button(QMessageBox::Ok)->click();
    });
    CWnd windowless;
    EXPECT_EQ(windowless.MessageBox("ownerless"), IDOK);
    EXPECT_FALSE(frameTakesInput);
    EXPECT_TRUE(menuEnabled);  // blocked, not greyed
    EXPECT_TRUE(fw::testing::IsWindowEnabled(mainWindow));
}

TEST_F(QtDialogTest, DialogDriverRunsTheDialogHeadlessEvenHere) {
    TestApp app;
    auto* frame = new TestFrame;
    app.m_pMainWnd = frame;
    bool qtWidget = true, ownerEnabled = true;
    fw::testing::SetDialogDriver([&](fw::testing::DialogInput& input) {
        qtWidget = fw::qt::WidgetOf(input.Window()) != nullptr;
        ownerEnabled = fw::testing::IsWindowEnabled(frame->m_hWnd);
        input.SetText(kEditName, "ok");
        input.PressEnter();
    });
    TestFormDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(qtWidget);
    EXPECT_FALSE(ownerEnabled);
    app.m_pMainWnd = nullptr;
}

}  // namespace
}  // namespace fwtest
