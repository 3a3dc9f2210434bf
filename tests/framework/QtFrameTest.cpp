// Frames on the Qt backend: title, menu bar and accelerators from the frame
// resources, the icon, input refused while disabled, and closing.
#include "QtFixture.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QTest>

namespace fwtest {
namespace {

using QtFrameTest = QtTest;

struct ItemSeen {
    QString text;
    bool separator;
    bool enabled;
    bool checked;
};

std::vector<ItemSeen> ItemsOf(QMenu* menu) {
    std::vector<ItemSeen> items;
    for (QAction* action : menu->actions())
        items.push_back({action->text(), action->isSeparator(), action->isEnabled(), action->isChecked()});
    return items;
}

QAction* ActionNamed(QMainWindow* window, const QString& text) {
    for (QAction* top : window->menuBar()->actions())
        if (top->menu())
            for (QAction* action : top->menu()->actions())
                if (action->text() == text) return action;
    return nullptr;
}

TEST_F(QtFrameTest, TitleAndMenuBarComeFromTheFrameResources) {
    auto* frame = new TestFrame;
    QMainWindow* window = MainWindowOf(*frame);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString(kFrameTitle));

    QList<QAction*> bar = window->menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->text(), "&File");
    EXPECT_EQ(bar[1]->text(), "&Help");
    ASSERT_NE(bar[0]->menu(), nullptr);

    std::vector<ItemSeen> items = ItemsOf(bar[0]->menu());
    const std::vector<ItemSeen> expected = {
        {"&Open", false, true, false},    {"&Checked", false, true, true}, {"", true, true, false},
        {"&Greyed", false, false, false}, {"E&xit", false, true, false},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].text, expected[i].text) << i;
        EXPECT_EQ(items[i].separator, expected[i].separator) << i;
        EXPECT_EQ(items[i].enabled, expected[i].enabled) << i;
        EXPECT_EQ(items[i].checked, expected[i].checked) << i;
    }
}

TEST_F(QtFrameTest, MenuItemsReachTheMessageMapAsWmCommand) {
    auto* frame = new TestFrame;
    QMainWindow* window = MainWindowOf(*frame);
    ActionNamed(window, "&Open")->trigger();
    ActionNamed(window, "&Checked")->trigger();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"frame:open", "frame:checked"}));
    EXPECT_TRUE(ActionNamed(window, "&Checked")->isChecked());  // the program's mark stays
}

TEST_F(QtFrameTest, AcceleratorKeysReachTheMessageMapOnlyWhileEnabled) {
    auto* frame = new TestFrame;
    frame->ShowWindow(SW_SHOW);
    QMainWindow* window = MainWindowOf(*frame);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Trace().clear();  // the first paint

    QTest::keyClick(window, Qt::Key_F1);
    QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_G);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"frame:helpkey", "frame:shortcut"}));

    // Disabled: no key and no menu reaches the program, and the frame keeps
    // its look (the menu bar is not greyed).
    Trace().clear();
    frame->EnableWindow(FALSE);
    EXPECT_TRUE(window->menuBar()->isEnabled());
    QTest::keyClick(window, Qt::Key_F1);
    QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::mouseClick(window->menuBar(), Qt::LeftButton, {},
                      window->menuBar()->actionGeometry(window->menuBar()->actions().first()).center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(Trace().empty());
    frame->EnableWindow(TRUE);
    EXPECT_TRUE(window->menuBar()->isEnabled());
    QTest::keyClick(window, Qt::Key_F1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"frame:helpkey"}));
}

TEST_F(QtFrameTest, IconIsThePaletteImage) {
    auto* frame = new TestFrame;
    QIcon icon = MainWindowOf(*frame)->windowIcon();
    ASSERT_FALSE(icon.isNull());
    const IconResource& resource = FrameIcon();
    QImage image = icon.pixmap(QSize(resource.width, resource.height)).toImage();
    ASSERT_EQ(image.size(), QSize(resource.width, resource.height));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 255));      // 'c'
    EXPECT_EQ(image.pixelColor(3, 0), QColor(255, 0, 0));      // '9'
    EXPECT_EQ(image.pixelColor(1, 2), QColor(0, 255, 0));      // 'a'
    EXPECT_EQ(image.pixelColor(0, 3), QColor(255, 255, 255));  // 'f'
    EXPECT_EQ(image.pixelColor(1, 0).alpha(), 0);              // '.'
}

TEST_F(QtFrameTest, ClientAreaIsErasedWithTheWindowColour) {
    auto* frame = new TestFrame;
    QWidget* client = fw::qt::ClientOf(frame->m_hWnd);
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->autoFillBackground());
    EXPECT_EQ(client->backgroundRole(), QPalette::Base);
    RECT rect;
    frame->GetClientRect(&rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, client->width());
    EXPECT_EQ(rect.bottom, client->height());
    EXPECT_GT(rect.right, 0);
}

TEST_F(QtFrameTest, CloseBoxHidesDestroysAndDeletesTheFrameAndEndsTheMainLoop) {
    TestApp app;
    auto* frame = new TestFrame;
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    HWND window = frame->m_hWnd;
    int live = TestFrame::liveCount;
    EXPECT_FALSE(MainWindowOf(*frame)->close());  // refused by Qt: the program closes it
    EXPECT_FALSE(fw::backend::IsWindow(window));
    EXPECT_EQ(TestFrame::liveCount, live - 1);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // The quit was posted before any loop ran: the loop ends at once with 0.
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(QtFrameTest, DisabledFrameRefusesTheCloseBox) {
    auto* frame = new TestFrame;
    frame->ShowWindow(SW_SHOW);
    frame->EnableWindow(FALSE);
    HWND window = frame->m_hWnd;
    MainWindowOf(*frame)->close();
    EXPECT_TRUE(fw::backend::IsWindow(window));
    EXPECT_TRUE(MainWindowOf(*frame)->isVisible());
}

TEST_F(QtFrameTest, ShowCommands) {
    auto* frame = new TestFrame;
    QMainWindow* window = MainWindowOf(*frame);
    EXPECT_FALSE(frame->ShowWindow(SW_SHOWNORMAL));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(frame->ShowWindow(SW_HIDE));
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace fwtest
