// The Qt window system: the core's requests carried out on widgets.
#include <framework/qt/QtWindowSystem.h>

#include "QtPaint.h"
#include "QtWindows.h"

#include <framework/backend/DialogLayout.h>
#include <framework/backend/Quit.h>
#include <framework/backend/WindowRegistry.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace fw::qt {

namespace {

QtWindow* Of(const NativeWindow& window) { return QtOf(window); }

QString Text(const CString& text) { return QString::fromUtf8(text.View().data(), qsizetype(text.View().size())); }

QWidget* Control(const NativeWindow& dialog, int id) {
    QtWindow* w = Of(dialog);
    if (!w || !w->dialog) return nullptr;
    auto it = w->dialog->controls.find(id);
    return it == w->dialog->controls.end() ? nullptr : it->second;
}

}  // namespace

QtWindow* QtOf(const NativeWindow& window) { return dynamic_cast<QtWindow*>(window.impl.get()); }

bool QtWindowSystem::CreateFrame(NativeWindow& window) {
    auto impl = std::make_unique<QtWindow>();
    impl->frame = BuildFrame(&window);
    impl->widget = impl->frame;
    // Lay the window out now, so that its client area has its size before it
    // is first shown.
    impl->frame->ensurePolished();
    if (QLayout* layout = impl->frame->layout()) layout->activate();
    window.impl = std::move(impl);
    return true;
}

bool QtWindowSystem::CreateDialog(NativeWindow& window) {
    if (!window.dialogTemplate) return false;
    QWidget* owner = nullptr;
    if (window.owner && window.owner->system == this)
        if (QtWindow* o = Of(*window.owner)) owner = o->widget;
    auto impl = std::make_unique<QtWindow>();
    impl->dialog = BuildDialog(&window, owner);
    // Taken before the dialog shows and takes the focus.
    impl->dialog->focusReturn = FocusReturn(owner);
    impl->widget = impl->dialog;
    window.impl = std::move(impl);
    return true;
}

void QtWindowSystem::DestroyWindow(NativeWindow& window) {
    QtWindow* w = Of(window);
    if (!w) return;
    // No input or paint reaches the record from here on; the widget goes
    // once the event that is being handled (maybe its own) has returned.
    if (w->frame) {
        w->frame->window = nullptr;
        w->frame->area->window = nullptr;
    }
    if (w->dialog) w->dialog->window = nullptr;
    if (w->widget) {
        w->widget->hide();
        w->widget->deleteLater();
    }
    window.impl.reset();
}

void QtWindowSystem::ApplyEnabled(NativeWindow& window) {
    QtWindow* w = Of(window);
    if (!w) return;
    // A disabled window takes no input and keeps its look: no widget of it is
    // disabled, so its controls keep their colours, their state for
    // assistive tools and the focus. While a modal window is open, Qt's
    // modality blocks the owner; the input gate drops whatever else reaches
    // a disabled window.
    if (!window.enabled) EnsureInputGate();
    if (w->frame)
        for (QShortcut* shortcut : w->frame->shortcuts) shortcut->setEnabled(window.enabled);
}

void QtWindowSystem::Show(NativeWindow& window, int showCommand) {
    QtWindow* w = Of(window);
    if (!w || !w->widget) return;
    switch (showCommand) {
    case SW_HIDE: w->widget->hide(); break;
    case SW_SHOWMINIMIZED: w->widget->showMinimized(); break;
    case SW_SHOWMAXIMIZED: w->widget->showMaximized(); break;
    case SW_SHOWNORMAL: w->widget->showNormal(); break;
    default: w->widget->show(); break;
    }
}

RECT QtWindowSystem::ClientRect(const NativeWindow& window) const {
    QtWindow* w = Of(window);
    if (!w) return RECT{};
    QWidget* client = w->frame ? static_cast<QWidget*>(w->frame->area) : w->dialog ? w->dialog->client : nullptr;
    if (!client) return RECT{};
    return RECT{0, 0, client->width(), client->height()};
}

void QtWindowSystem::Invalidate(NativeWindow& window, LPCRECT rect, bool) {
    QtWindow* w = Of(window);
    if (!w || !w->frame) return;
    if (rect)
        w->frame->area->update(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)));
    else
        w->frame->area->update();
}

void QtWindowSystem::Update(NativeWindow& window) {
    QtWindow* w = Of(window);
    if (w && w->frame && w->frame->isVisible()) w->frame->area->repaint();
}

PaintSurface* QtWindowSystem::BeginPaint(NativeWindow& window) {
    // Drawing happens inside a paint event only; elsewhere nothing is drawn.
    QtWindow* w = Of(window);
    return w && w->frame ? w->frame->area->surface : nullptr;
}

void QtWindowSystem::EndPaint(NativeWindow&, PaintSurface*) {}

bool QtWindowSystem::ControlText(const NativeWindow& dialog, int id, CString& text) const {
    QWidget* control = Control(dialog, id);
    if (!control) return false;
    QString value;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        value = edit->text();
    else if (auto* button = qobject_cast<QPushButton*>(control))
        value = button->text();
    else if (control->property(kTemplateTextProperty).isValid())
        value = control->property(kTemplateTextProperty).toString();
    text = CString(value.toUtf8().toStdString());
    return true;
}

bool QtWindowSystem::SetControlText(NativeWindow& dialog, int id, std::string_view text) {
    QWidget* control = Control(dialog, id);
    if (!control) return false;
    QString value = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(value);
    else if (auto* button = qobject_cast<QPushButton*>(control))
        button->setText(value);
    else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setProperty(kTemplateTextProperty, value);
        label->setText(label->buddy() ? value
                                      : QString::fromStdString(fw::backend::StripMnemonic(value.toStdString())));
    }
    return true;
}

void QtWindowSystem::FocusControl(NativeWindow& dialog, int id) {
    if (QWidget* control = Control(dialog, id)) control->setFocus(Qt::OtherFocusReason);
}

int QtWindowSystem::FocusedControl(const NativeWindow& dialog) const {
    QtWindow* w = Of(dialog);
    if (!w || !w->dialog) return 0;
    QWidget* focus = w->dialog->focusWidget();
    auto it = w->dialog->ids.find(focus);
    return it == w->dialog->ids.end() ? 0 : it->second;
}

void QtWindowSystem::RunModal(NativeWindow& dialog) {
    QtWindow* w = Of(dialog);
    if (!w || !w->dialog) return;
    // The record may be gone once the loop returns (the dialog destroyed
    // inside it): only the widget is looked at from here on.
    QPointer<DialogWidget> widget = w->dialog;
    // Shown already, with its modality set when it was built.
    widget->exec();
    // Hidden by EndModal; the window it blocked and its control get the
    // focus back. A dialog destroyed with its window gives nothing back.
    if (widget && widget->window) widget->focusReturn.Restore();
}

void QtWindowSystem::EndModal(NativeWindow& dialog) {
    if (QtWindow* w = Of(dialog); w && w->dialog) w->dialog->done(0);
}

// Qt's modality blocks what the box blocks; the core's disabled records
// only make the core drop what reaches them.
int QtWindowSystem::MessageBox(NativeWindow* owner, const CString& text, const CString& caption, UINT,
                               const std::vector<HWND>&) {
    QWidget* parent = nullptr;
    if (owner && owner->system == this)
        if (QtWindow* w = Of(*owner)) parent = w->widget;
    const FocusReturn focusReturn(parent);
    // MB_OK: one OK button and no icon. The text is shown as it is, never
    // read as markup.
    QMessageBox box(QMessageBox::NoIcon, Text(caption), Text(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    // Some desktop styles put a glyph on standard buttons; the box shows none.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setIcon(QIcon());
    box.setWindowModality(MessageBoxModality(parent));  // before exec shows it
    box.exec();
    focusReturn.Restore();
    return IDOK;
}

int QtWindowSystem::RunMessageLoop() {
    // A quit posted before the loop started ends it at once.
    if (std::optional<int> quit = fw::backend::TakePostedQuit()) return *quit;
    int exitCode = QApplication::exec();
    fw::backend::TakePostedQuit();
    return exitCode;
}

void QtWindowSystem::PostQuit(int exitCode) { QCoreApplication::exit(exitCode); }

ScopedQtWindowSystem::ScopedQtWindowSystem() : m_previous(fw::backend::Install(&m_system)) {}

ScopedQtWindowSystem::~ScopedQtWindowSystem() {
    fw::backend::DetachAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fw::backend::Install(m_previous);
}

}  // namespace fw::qt
