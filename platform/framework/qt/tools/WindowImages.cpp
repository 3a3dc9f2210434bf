#include <framework/qt/WindowImages.h>
#include <framework/qt/QtWindowSystem.h>
#include <framework/qt/Testing.h>

#include <framework/CWinApp.h>
#include <framework/CWnd.h>

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace fw::qt::images {

namespace {

// How often a waiting step looks again, and how long it waits at most.
constexpr int kPollMs = 20;
constexpr int kPatienceMs = 20000;

std::function<void()>& PendingScript() {
    static std::function<void()> script;
    return script;
}

QWidget* MainWidget() {
    CWnd* main = AfxGetMainWnd();
    QWidget* widget = main ? WidgetOf(main->GetSafeHwnd()) : nullptr;
    return widget && widget->isVisible() ? widget : nullptr;
}

// The modal window on top: the one that blocks input now.
QWidget* ShowingModal() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

// Calls `ready` every kPollMs until it returns a widget, then `then`; gives
// up after kPatienceMs with a line on standard error.
void WhenReady(std::function<QWidget*()> ready, std::function<void()> then, const char* what, int waitedMs = 0) {
    if (ready()) {
        then();
        return;
    }
    if (waitedMs >= kPatienceMs) {
        qWarning("window images: no %s showed within %d ms", what, kPatienceMs);
        return;
    }
    QTimer::singleShot(kPollMs, [ready = std::move(ready), then = std::move(then), what, waitedMs]() mutable {
        WhenReady(std::move(ready), std::move(then), what, waitedMs + kPollMs);
    });
}

void StartPendingScript() {
    auto script = std::exchange(PendingScript(), {});
    if (script) WhenReady(MainWidget, std::move(script), "main window");
}

std::string Save(QWidget* widget, const std::string& path) {
    if (!widget) return "no such window";
    const QPixmap image = widget->grab();
    if (image.isNull()) return "the window could not be drawn";
    if (!image.save(QString::fromStdString(path), "PNG")) return "cannot write " + path;
    return "";
}

}  // namespace

void RunWhenMainWindowShows(std::function<void()> script) {
    PendingScript() = std::move(script);
    if (QCoreApplication::instance()) {
        QTimer::singleShot(0, &StartPendingScript);
        return;
    }
    // The QApplication does not exist yet: start once it does. The timer
    // fires when the message loop runs, that is after InitInstance.
    qAddPreRoutine([] { QTimer::singleShot(0, &StartPendingScript); });
}

void WhenModalShows(std::function<void()> action) {
    QTimer::singleShot(
        0, [action = std::move(action)]() mutable { WhenReady(ShowingModal, std::move(action), "modal window"); });
}

std::string ModalTitle() {
    QWidget* modal = ShowingModal();
    return modal ? modal->windowTitle().toStdString() : std::string();
}

std::string SaveModalImage(const std::string& path) { return Save(ShowingModal(), path); }

void CloseModal() {
    if (QWidget* modal = ShowingModal()) modal->close();
}

std::string SaveWindowImage(HWND window, const std::string& path) { return Save(WidgetOf(window), path); }

}  // namespace fw::qt::images
