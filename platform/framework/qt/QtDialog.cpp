// Dialogs: a QDialog laid out from its template in dialog units of its font,
// with line edits, push buttons and labels in template (tab) order.
#include "QtPaint.h"
#include "QtWindows.h"

#include <framework/backend/DialogLayout.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace fw::qt {

namespace {

using fw::backend::DialogBaseUnits;

QString Text(LPCTSTR text) { return QString::fromUtf8(text ? text : ""); }

// The classic 8-point size of a dialog without a font of its own.
constexpr int kDefaultPointSize = 8;

QFont DialogFont(const DialogTemplate& dialog) {
    using fw::backend::FaceKind;
    const bool hasFont = (dialog.style & DS_SETFONT) && dialog.faceName;
    FaceKind kind = hasFont ? fw::backend::ClassifyFaceName(dialog.faceName) : FaceKind::SansSerif;
    QFont font = FontOfKind(kind, Text(dialog.faceName));
    font.setPointSize(hasFont && dialog.pointSize > 0 ? dialog.pointSize : kDefaultPointSize);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    QFontMetrics metrics(font);
    int advance = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {fw::backend::AverageCharWidth(advance), metrics.ascent() + metrics.descent()};
}

Qt::Alignment StaticAlignment(DWORD style) {
    switch (style & 0x03) {
    case SS_CENTER: return Qt::AlignHCenter | Qt::AlignTop;
    case SS_RIGHT: return Qt::AlignRight | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
    }
}

QWidget* BuildControl(DialogWidget* dialog, const DialogItemTemplate& item) {
    QWidget* control = nullptr;
    switch (item.kind) {
    case DialogItemTemplate::Kind::Edit: {
        auto* edit = new QLineEdit(Text(item.text), dialog->client);
        edit->setMaxLength(std::numeric_limits<int>::max());  // no limit of its own
        edit->setFrame(item.style & WS_BORDER);
        control = edit;
        break;
    }
    case DialogItemTemplate::Kind::Button: {
        auto* button = new QPushButton(Text(item.text), dialog->client);
        button->setDefault((item.style & 0x0F) == BS_DEFPUSHBUTTON);
        const int id = item.id;
        QObject::connect(button, &QPushButton::clicked, button, [dialog, id] {
            if (dialog->window) fw::backend::DeliverCommand(dialog->window, UINT(id), BN_CLICKED);
        });
        control = button;
        break;
    }
    case DialogItemTemplate::Kind::Static: {
        auto* label = new QLabel(dialog->client);
        label->setAlignment(StaticAlignment(item.style));
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        control = label;
        break;
    }
    }
    if (item.kind != DialogItemTemplate::Kind::Static)
        control->setFocusPolicy(item.style & WS_TABSTOP ? Qt::StrongFocus : Qt::ClickFocus);
    if (item.style & WS_DISABLED) control->setEnabled(false);
    return control;
}

}  // namespace

DialogWidget::DialogWidget(HWND handle, QWidget* parent) : QDialog(parent), window(handle), client(new QWidget(this)) {}

bool DialogWidget::event(QEvent* event) {
    NoteWindowEvent(this, *event, blockedByModal);
    return QDialog::event(event);
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (window) fw::backend::DeliverKey(window, VK_RETURN);
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        if (window) fw::backend::DeliverKey(window, VK_ESCAPE);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    // The close box is WM_CLOSE, which a dialog turns into IDCANCEL; the
    // dialog ends only through EndDialog.
    event->ignore();
    if (window && !blockedByModal) fw::backend::DeliverClose(window);
}

void DialogWidget::reject() {
    if (window && !blockedByModal) fw::backend::DeliverKey(window, VK_ESCAPE);
}

DialogWidget* BuildDialog(HWND window, QWidget* owner) {
    const DialogTemplate& tmpl = *window->dialogTemplate;
    auto* dialog = new DialogWidget(window, owner);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (tmpl.style & WS_CAPTION) flags |= Qt::WindowTitleHint;
    if (tmpl.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    dialog->setWindowFlags(flags);
    // Before the dialog first shows, or Qt ignores it.
    dialog->setWindowModality(kDialogModality);
    dialog->setWindowTitle(QString::fromStdString(window->title.Str()));
    dialog->setFont(DialogFont(tmpl));
    dialog->setSizeGripEnabled(false);

    const DialogBaseUnits base = BaseUnitsOf(dialog->font());
    const QSize size(fw::backend::DialogUnitsToPixelsX(tmpl.cx, base),
                     fw::backend::DialogUnitsToPixelsY(tmpl.cy, base));
    dialog->client->setGeometry(0, 0, size.width(), size.height());
    if (tmpl.style & WS_THICKFRAME)
        dialog->resize(size);
    else
        dialog->setFixedSize(size);

    // Controls in template order: Qt's tab order follows creation order.
    std::vector<QWidget*> built;
    QWidget* previousFocusable = nullptr;
    for (const DialogItemTemplate& item : tmpl.items) {
        QWidget* control = BuildControl(dialog, item);
        const auto pixels = fw::backend::DialogItemPixels(item, base);
        control->setGeometry(pixels.x, pixels.y, pixels.width, pixels.height);
        if (!(item.style & WS_VISIBLE)) control->hide();
        if (item.kind != DialogItemTemplate::Kind::Static && (item.style & WS_TABSTOP)) {
            if (previousFocusable) QWidget::setTabOrder(previousFocusable, control);
            previousFocusable = control;
        }
        dialog->controls.emplace(item.id, control);
        dialog->ids.emplace(control, item.id);
        built.push_back(control);
    }

    // Static texts: each labels the edit control beside it, which takes the
    // text as its accessible name. '&' marks a mnemonic where the label has
    // an edit to give the focus to.
    const std::vector<int> labels = fw::backend::LabelOfEachControl(tmpl);
    std::vector<QWidget*> buddies(tmpl.items.size(), nullptr);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i] < 0) continue;
        const DialogItemTemplate& label = tmpl.items[std::size_t(labels[i])];
        built[i]->setAccessibleName(QString::fromStdString(fw::backend::StripMnemonic(Text(label.text).toStdString())));
        buddies[std::size_t(labels[i])] = built[i];
    }
    for (std::size_t i = 0; i < tmpl.items.size(); ++i) {
        auto* label = dynamic_cast<QLabel*>(built[i]);
        if (!label) continue;
        const std::string text = tmpl.items[i].text ? tmpl.items[i].text : "";
        label->setProperty(kTemplateTextProperty, QString::fromStdString(text));
        if (buddies[i]) {
            label->setText(QString::fromStdString(text));
            label->setBuddy(buddies[i]);
        } else {
            label->setText(QString::fromStdString(fw::backend::StripMnemonic(text)));
        }
    }

    // Placed at its template position, counted from the owner's client area.
    QPoint origin(0, 0);
    if (owner) {
        QWidget* ownerClient = owner;
        if (auto* frame = dynamic_cast<FrameWidget*>(owner)) ownerClient = frame->area;
        if (auto* parentDialog = dynamic_cast<DialogWidget*>(owner)) ownerClient = parentDialog->client;
        origin = ownerClient->mapToGlobal(QPoint(0, 0));
    }
    dialog->move(origin + QPoint(fw::backend::DialogUnitsToPixelsX(tmpl.x, base),
                                 fw::backend::DialogUnitsToPixelsY(tmpl.y, base)));
    return dialog;
}

}  // namespace fw::qt
