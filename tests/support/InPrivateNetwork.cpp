#include "InPrivateNetwork.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include <unistd.h>

namespace netns {

namespace {

// Collects, in the child, what the piece's assertions report, in place of
// the printer (the parent prints it as its own result).
class Collector : public ::testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.skipped()) {
            skip_ = result.message();
            return;
        }
        if (!result.failed()) return;
        std::string where = result.file_name() != nullptr ? result.file_name() : "unknown file";
        if (result.line_number() >= 0) where += ":" + std::to_string(result.line_number());
        failures_ += where + ": " + result.message() + "\n";
    }

    // Into the report that crosses to the parent.
    void Tell(ChildReport& report) const {
        if (!failures_.empty()) report.Fail(failures_.substr(0, failures_.size() - 1));  // Fail ends the line
        if (!skip_.empty()) report.Skip(skip_);
    }

private:
    std::string failures_;
    std::string skip_;
};

void RunPiece(const std::function<void()>& piece, ChildReport& report) {
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    // Kept, not destroyed: the child ends without destructors, and a leak
    // check must still find it.
    static ::testing::TestEventListener* const printer = listeners.Release(listeners.default_result_printer());
    (void)printer;
    auto* collector = new Collector;
    listeners.Append(collector);
    try {
        piece();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "exception in the private network: " << e.what();
    } catch (...) {
        ADD_FAILURE() << "unknown exception in the private network";
    }
    collector->Tell(report);
}

}  // namespace

void InPrivateNetwork(const std::function<void()>& piece, const Options& options, HostFallback fallback) {
    const Run run = RunInPrivateNetwork([&piece](ChildReport& report) { RunPiece(piece, report); }, options);
    if (run.outcome == Outcome::Skipped && !run.networkMade) {
        const bool root = ::geteuid() == 0;
        if (fallback == HostFallback::RunOnHostLoopback ||
            (fallback == HostFallback::RunOnHostLoopbackAsRoot && root)) {
            piece();
            return;
        }
        if (fallback == HostFallback::RunOnHostLoopbackAsRoot) {
            GTEST_SKIP() << run.text << "; and binding a port below 1024 on the host's loopback needs root";
        }
        GTEST_SKIP() << run.text << "; this test needs one so that nothing leaves the machine";
    }
    if (run.outcome == Outcome::Skipped) GTEST_SKIP() << run.text;
    if (run.outcome == Outcome::Failed) ADD_FAILURE() << "inside the private network:\n" << run.text;
}

}  // namespace netns
