// ModalScript: one polling timer per step, started when the step before it
// runs, so that it also fires inside the nested loop that step opens.
#include "ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

namespace qttest {

namespace {

constexpr int kPollMilliseconds = 10;
constexpr int kGiveUpPolls = 3000;  // 30 s: only a fault gets here

}  // namespace

struct ModalScript::State {
    std::vector<Step>* steps = nullptr;
    int done = 0;
    bool gaveUp = false;
    bool alive = true;
    QPointer<QWidget> last;
    std::vector<QPointer<QTimer>> timers;
};

ModalScript::ModalScript() : m_state(std::make_shared<State>()) { m_state->steps = &m_steps; }

ModalScript::~ModalScript() {
    m_state->alive = false;
    for (auto& timer : m_state->timers)
        if (timer) timer->deleteLater();
}

ModalScript& ModalScript::Then(Match match, Act act, bool again) {
    m_steps.push_back({std::move(match), std::move(act), again});
    return *this;
}

int ModalScript::Done() const { return m_state->done; }
bool ModalScript::GaveUp() const { return m_state->gaveUp; }

namespace {

void Wait(const std::shared_ptr<ModalScript::State>& state, std::size_t index);

}  // namespace

void ModalScript::Start() {
    if (!m_steps.empty()) Wait(m_state, 0);
}

namespace {

void CloseModal(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        PressOk(box);
    } else if (modal) {
        modal->close();
    }
}

void Wait(const std::shared_ptr<ModalScript::State>& state, std::size_t index) {
    auto* timer = new QTimer;
    state->timers.emplace_back(timer);
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [state, index, timer, polls] {
        if (!state->alive) {
            timer->stop();
            return;
        }
        QWidget* modal = CurrentModal();
        auto& step = (*state->steps)[index];
        const bool fresh = step.again || modal != state->last.data();
        if (modal && modal->isVisible() && fresh && step.match(modal)) {
            timer->stop();
            state->last = modal;
            ++state->done;
            if (index + 1 < state->steps->size()) Wait(state, index + 1);
            step.act(modal);
            return;
        }
        if (++*polls >= kGiveUpPolls) {
            timer->stop();
            state->gaveUp = true;
            CloseModal(modal);
        }
    });
    timer->start(kPollMilliseconds);
}

}  // namespace

// The modal window the user faces now: the dialog or message box on top of
// Qt's modal windows.
QWidget* CurrentModal() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() && qobject_cast<QDialog*>(modal) ? modal : nullptr;
}

ModalScript::Match DialogTitled(const QString& title) {
    return [title](QWidget* w) {
        return qobject_cast<QDialog*>(w) && !qobject_cast<QMessageBox*>(w) && w->windowTitle() == title;
    };
}

ModalScript::Match MessageBoxWithText(const QString& text) {
    return [text](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        return box && box->text() == text;
    };
}

ModalScript::Match AnyMessageBox() {
    return [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; };
}

void PressOk(QWidget* messageBox) {
    auto* box = qobject_cast<QMessageBox*>(messageBox);
    if (!box) return;
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->accept();
}

}  // namespace qttest
