// Frames: a QMainWindow with the menu bar, accelerators and icon of the
// frame resources, and a client area painted through WM_PAINT.
#include "QtKeys.h"
#include "QtPaint.h"
#include "QtWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace fw::qt {

namespace {

QString Text(LPCTSTR text) { return QString::fromUtf8(text ? text : ""); }

void AddMenuItems(FrameWidget* frame, QWidget* menu, std::span<const MenuItemResource> items);

void AddCommand(FrameWidget* frame, QWidget* menu, const MenuItemResource& item) {
    auto* action = new QAction(Text(item.text), menu);
    action->setEnabled(!(item.flags & MF_GRAYED));
    const bool checked = item.flags & MF_CHECKED;
    if (checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    const UINT id = item.id;
    QObject::connect(action, &QAction::triggered, action, [frame, id, action, checked] {
        // The check mark belongs to the program, not to the click.
        if (checked) action->setChecked(true);
        if (frame->window) fw::backend::DeliverCommand(frame->window, id, 0);
    });
    menu->addAction(action);
}

void AddMenuItems(FrameWidget* frame, QWidget* menu, std::span<const MenuItemResource> items) {
    for (const MenuItemResource& item : items) {
        switch (item.kind) {
        case MenuItemResource::Kind::Separator:
            if (auto* popup = qobject_cast<QMenu*>(menu))
                popup->addSeparator();
            else if (auto* bar = qobject_cast<QMenuBar*>(menu))
                bar->addSeparator();
            break;
        case MenuItemResource::Kind::Popup: {
            auto* popup = new QMenu(Text(item.text), menu);
            popup->setEnabled(!(item.flags & MF_GRAYED));
            AddMenuItems(frame, popup, item.items);
            if (auto* parent = qobject_cast<QMenu*>(menu))
                parent->addMenu(popup);
            else if (auto* bar = qobject_cast<QMenuBar*>(menu))
                bar->addMenu(popup);
            break;
        }
        case MenuItemResource::Kind::Command: AddCommand(frame, menu, item); break;
        }
    }
}

QIcon IconOf(const IconResource& icon) {
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < icon.height && y < int(icon.rows.size()); ++y) {
        std::string_view row(icon.rows[std::size_t(y)] ? icon.rows[std::size_t(y)] : "");
        for (int x = 0; x < icon.width && x < int(row.size()); ++x) {
            int index = IconPaletteIndex(row[std::size_t(x)]);
            if (index >= 0) image.setPixelColor(x, y, ColorOf(icon.palette[std::size_t(index)]));
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

// The system's default size for a new main window: three quarters of the
// screen's available area.
QSize DefaultFrameSize() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return QSize(640, 480);
    QSize available = screen->availableGeometry().size();
    return available * 3 / 4;
}

}  // namespace

PaintArea::PaintArea(QWidget* parent) : QWidget(parent) {
    // Erased with the system window colour before each paint.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void PaintArea::paintEvent(QPaintEvent*) {
    if (!window) return;
    QPainter painter(this);
    QtPaintSurface paintSurface(painter);
    surface = &paintSurface;
    fw::backend::DeliverPaint(window);
    surface = nullptr;
}

void PaintArea::resizeEvent(QResizeEvent*) {
    // The frame class redraws the whole client area on a change of width or
    // height.
    update();
    if (window) fw::backend::DeliverSize(window);
}

FrameWidget::FrameWidget(HWND handle) : window(handle), area(new PaintArea(this)) {
    area->window = handle;
    setCentralWidget(area);
}

bool FrameWidget::event(QEvent* event) {
    NoteWindowEvent(this, *event, blockedByModal);
    return QMainWindow::event(event);
}

void FrameWidget::closeEvent(QCloseEvent* event) {
    // Closing is the program's decision (WM_CLOSE), and a disabled or blocked
    // window refuses it.
    event->ignore();
    if (window && !blockedByModal) fw::backend::DeliverClose(window);
}

FrameWidget* BuildFrame(HWND window) {
    auto* frame = new FrameWidget(window);
    frame->setWindowTitle(QString::fromStdString(window->title.Str()));
    if (window->menu) AddMenuItems(frame, frame->menuBar(), window->menu->items);
    if (window->accelerators) {
        for (const AcceleratorEntry& entry : window->accelerators->entries) {
            QKeySequence sequence = KeySequenceOf(entry);
            if (sequence.isEmpty()) continue;
            const UINT id = entry.command;
            auto* shortcut = new QShortcut(
                sequence, frame,
                [frame, id] {
                    if (frame->window) fw::backend::DeliverCommand(frame->window, id, 0);
                },
                Qt::WindowShortcut);
            frame->shortcuts.push_back(shortcut);
        }
    }
    if (window->icon) frame->setWindowIcon(IconOf(*window->icon));
    frame->resize(DefaultFrameSize());
    return frame;
}

}  // namespace fw::qt
