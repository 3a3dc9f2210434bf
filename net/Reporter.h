// What net/ is given to tell the user something: one message box with OK.
// net/ chooses the texts; the caller owns the window the box belongs to.
#pragma once

namespace net {

class Reporter {
public:
    // A null caption is the application's default caption.
    virtual void Show(const char* text, const char* caption) = 0;

protected:
    ~Reporter() = default;
};

// The box naming the last socket error of this thread, under the default
// caption.
void ReportSocketError(Reporter& reporter);

// A failed socket step: a box naming the step, then the socket error box.
void ReportFailedStep(Reporter& reporter, const char* stepText);

}  // namespace net
