// Acting as a user inside modal loops. A command that opens a dialog or a
// message box does not return until that window is gone, so what the user
// does there is scheduled first: each step waits for the modal window it
// expects, and acts on it from inside that window's own loop. A step that
// never sees its window (a fault under test) gives up after a generous time,
// closing whatever modal window is open, so a test fails instead of hanging.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace qttest {

class ModalScript {
public:
    using Match = std::function<bool(QWidget*)>;
    using Act = std::function<void(QWidget*)>;

    ModalScript();
    ~ModalScript();

    // Adds a step: when a modal window matching `match` is active (and is not
    // the window of the step before, unless `again`), run `act` on it.
    ModalScript& Then(Match match, Act act, bool again = false);
    // Starts waiting for the first step.
    void Start();

    // Steps that ran, and whether one gave up.
    int Done() const;
    int Steps() const { return int(m_steps.size()); }
    bool GaveUp() const;

    struct Step {
        Match match;
        Act act;
        bool again;
    };
    struct State;

private:
    std::shared_ptr<State> m_state;
    std::vector<Step> m_steps;
};

// The modal window the user faces now (a dialog or message box), or null.
QWidget* CurrentModal();

// Matchers.
ModalScript::Match DialogTitled(const QString& title);
ModalScript::Match MessageBoxWithText(const QString& text);
ModalScript::Match AnyMessageBox();

// Actions.
void PressOk(QWidget* messageBox);  // the box's one button

}  // namespace qttest
