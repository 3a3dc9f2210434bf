// What net/ is given by the dialog it works for: the boxes it shows and the
// dialog's own report of the last socket error. net/ chooses the step texts;
// the caller owns the window the boxes belong to.
#pragma once

namespace net {

class Reporter {
public:
    // One message box with OK; a null caption is the application's default
    // caption.
    virtual void Show(const char* text, const char* caption) = 0;
    // The box naming the last socket error of this thread.
    virtual void ReportSocketError() = 0;

protected:
    ~Reporter() = default;
};

// A failed socket step: a box naming the step, then the socket error box.
void ReportFailedStep(Reporter& reporter, const char* stepText);

}  // namespace net
