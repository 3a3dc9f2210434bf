// The keyboard focus and user input around modal windows, as a classic
// dialog manager keeps them:
// - a disabled window takes no input yet keeps its look (nothing is greyed);
//   while a modal window is open, Qt's modality blocks its owner, and the
//   input gate drops what reaches a disabled window otherwise;
// - the control that had the focus before a modal window opened has it
//   again once that window is gone, and its window is active again.
#pragma once

#include <QPointer>
#include <QWidget>

namespace fw::qt {

// Drops the user's input (keys, shortcuts, mouse buttons, wheel, touch) to
// the windows whose records are disabled, from the first call on.
void EnsureInputGate();

// The top-level window of ours that has the focus, or was the last to have
// it, or is about to get it back.
void NoteActiveWindow(QWidget* window);

// Activates the modal window on top (the box or dialog that takes the
// input now), once the event being handled has returned.
void ActivateModalWindow();

// Taken before a modal window opens: the window it blocks (its owner, or
// with none the window that is active) and that window's focused control.
class FocusReturn {
public:
    FocusReturn() = default;
    explicit FocusReturn(QWidget* owner);

    // After the modal window is hidden: the control gets the focus back and
    // its window is activated. Nothing happens when the window is gone or
    // hidden.
    void Restore() const;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_control;
};

}  // namespace fw::qt
