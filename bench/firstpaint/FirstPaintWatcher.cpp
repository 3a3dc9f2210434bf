// Preloaded into a Qt Widgets program (LD_PRELOAD) by the start-up benchmark:
// once the client area of the program's main window (the central widget of a
// QMainWindow) has had its first paint and the event that painted it is done,
// prints the first-paint stamp (FirstPaintStamp.h) and ends the program's
// event loop with code 0. The program itself is not changed; the tool and the
// toolkit floor are measured through the same watcher.
#include "../common/FirstPaintStamp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMetaObject>
#include <QWidget>

namespace {

class FirstPaintWatcher final : public QObject {
public:
    explicit FirstPaintWatcher(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && IsMainClientArea(watched)) {
            seen_ = true;
            // Queued: it runs when the paint, and the flush that follows it,
            // have returned to the event loop.
            QMetaObject::invokeMethod(
                this,
                [] {
                    bench::PrintFirstPaintStamp();
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    static bool IsMainClientArea(QObject* object) {
        if (!object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        auto* main = qobject_cast<QMainWindow*>(widget->parentWidget());
        return main && main->centralWidget() == widget;
    }

    bool seen_ = false;
};

void InstallFirstPaintWatcher() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstPaintWatcher(application));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaintWatcher)
