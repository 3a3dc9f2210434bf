// The main window on the Qt window system: its title, the Admin menu, the
// icon, and F1's About box, modal on the main window.
#include "ExpectedTexts.h"
#include "QtShellFixture.h"

#include "res/Resource.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <functional>

namespace {

using qttest::DialogTitled;
using qttest::ModalScript;
using qttest::QtShell;

TEST_F(QtShell, TitleIsTarvelo) {
    EXPECT_EQ(frame->windowTitle(), QString::fromUtf8(expected::kFrameTitle));
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(QtShell, AdminMenu) {
    const QList<QAction*> bar = frame->menuBar()->actions();
    ASSERT_EQ(bar.size(), 1);
    EXPECT_EQ(bar[0]->text(), QStringLiteral("&Admin"));
    ASSERT_NE(bar[0]->menu(), nullptr);
    const QList<QAction*> items = bar[0]->menu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&Configure"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("&Verify"));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), QStringLiteral("E&xit"));
    for (QAction* item : items) {
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
        EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
    }
}

TEST_F(QtShell, IconIsTheToolsPicture) {
    const QIcon icon = frame->windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    int opaque = 0, transparent = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                ++transparent;
            else {
                ++opaque;
                colours.insert(pixel);
            }
        }
    EXPECT_GT(opaque, 200);
    EXPECT_GT(transparent, 100);
    EXPECT_GE(colours.size(), 6);
}

// The About box: F1 opens it; it shows its four lines and OK, the main window
// takes nothing meanwhile, and OK, Escape or the close box end it.
TEST_F(QtShell, F1OpensTheAboutBox) {
    const std::vector<std::function<void(QDialog*)>> closers = {
        [](QDialog* d) {
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("OK")) b->click();
        },
        [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](QDialog* d) { QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Return); },
        [](QDialog* d) { d->close(); },
    };
    for (std::size_t k = 0; k < closers.size(); ++k) {
        SCOPED_TRACE(k);
        int configureDialogs = 0;
        ModalScript script;
        script.Then(DialogTitled(QString::fromUtf8(expected::kAboutTitle)), [&](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            QStringList texts;
            for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
            QStringList lines;
            for (const char* line : expected::kAboutLines) lines << QString::fromUtf8(line);
            EXPECT_EQ(texts, lines);
            const auto buttons = dialog->findChildren<QPushButton*>();
            ASSERT_EQ(buttons.size(), 1);
            EXPECT_EQ(buttons[0]->text(), QStringLiteral("OK"));
            EXPECT_TRUE(buttons[0]->isDefault());

            // The main window is disabled: its menu and F1 do nothing.
            EXPECT_FALSE(fw::testing::IsWindowEnabled(window));
            fw::testing::SetDialogDriver([&](fw::testing::DialogInput&) { ++configureDialogs; });
            AdminAction(QStringLiteral("&Configure"))->trigger();
            AdminAction(QStringLiteral("E&xit"))->trigger();
            QTest::keyClick(frame, Qt::Key_F1);
            frame->close();
            fw::testing::SetDialogDriver(nullptr);
            EXPECT_NE(theApp.m_pMainWnd, nullptr);
            EXPECT_TRUE(dialog->isVisible());

            closers[k](dialog);
        });
        // F1 reaches the accelerator of the active window: wait until the
        // box of the round before is gone for good and the frame has the
        // focus again, as a user's next key press would find it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return QGuiApplication::modalWindow() == nullptr && QGuiApplication::focusWindow() == frame->windowHandle();
        }));
        script.Start();
        QTest::keyClick(frame, Qt::Key_F1);
        EXPECT_EQ(script.Done(), 1);
        EXPECT_FALSE(script.GaveUp());
        EXPECT_EQ(configureDialogs, 0);
        EXPECT_EQ(qttest::CurrentModal(), nullptr);
        EXPECT_TRUE(fw::testing::IsWindowEnabled(window));
        ASSERT_NE(theApp.m_pMainWnd, nullptr);
    }
}

}  // namespace
